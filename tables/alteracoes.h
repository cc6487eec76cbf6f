// The record of every change made to a line of a table's order after it was sent
// (alteracao): who changed it, who entered it, the quantities and the value changed.
#pragma once

class QAbstractItemModel;

// Records the change of one row of an order-lines model to a new quantity (0: deleted),
// with the quantity the model still holds as the old one. The price id and the user who
// entered the line come from the model when it has them (LerItensPedido), else from the
// line itself (LerItensComandaMesa), so call it before the line is deleted. Runs in the
// caller's transaction; false when nothing was written.
bool gravaAlteracao(double qtdeNova, const QAbstractItemModel *modelo, int linha);
