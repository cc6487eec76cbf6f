// The project's folders as the tests see them: from the environment CTest sets, else the
// folders of the build that compiled the tests (a test program started by hand).
#pragma once

#include <QString>

namespace Caminhos {
QString fontes();   // the project's source folder
QString build();    // the build folder
QString satFalso(); // the stand-in SAT libraries (support/satfalso.c)
} // namespace Caminhos
