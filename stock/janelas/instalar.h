// Puts the stock windows into the program's hooks: the ingredients, their relation to the
// items and the controlled items, which the menu window opens. main calls it before the
// login window opens; tests call it too.
#pragma once

void instalarEstoque();
