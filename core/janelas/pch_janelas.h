// Precompiled for every unit of the windows' library: the base's headers and the widgets
// nearly every window uses.
#pragma once
#include "core/pch.h"
#ifdef __cplusplus
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QWidget>
#endif
