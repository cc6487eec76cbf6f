// The program speaks Brazilian Portuguese whatever the machine's language: calendars,
// dates and numbers by the pt_BR locale, and Qt's own texts (standard buttons and dialogs)
// from the distribution's Qt translations.
#pragma once

class QCoreApplication;

// Sets the default locale and installs Qt's Portuguese translations on the application;
// false when the translations were not found (the locale is set all the same).
bool instalarIdioma(QCoreApplication *app);
