// Hands the main window the fiscal device's loader.
#pragma once

void instalarFiscal();
