// Hands the main window the fiscal device's loader and the monthly coupon package.
#pragma once

void instalarFiscal();
