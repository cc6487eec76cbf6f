// The public CF-e input layouts (sale "CFe" and cancellation "CFeCanc") as a checker, written
// from the layout and not from the program: the children of each group in their order, the
// groups that take one of several forms, and the text each field may hold. A document the
// checker passes has the shape a SAT device validates.
#pragma once

#include <QString>
#include <QStringList>

namespace LayoutCfe {

// Every fault found, each as "<path>: <what>"; empty for a document that follows the layout.
QStringList faltas(const QString &xml);

} // namespace LayoutCfe
