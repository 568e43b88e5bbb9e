/*
 * Flattens a table model row by row into pairs of edit text and check state, so two snapshots are
 * equal only when every cell's text and check state match.
 */
#include "common/ui/grid_snapshot.h"

#include <QAbstractItemModel>

namespace gx {

QStringList Grid_Snapshot(const QAbstractItemModel &model) {
    QStringList cells;
    cells.reserve(model.rowCount() * model.columnCount() * 2);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            cells.append(model.data(index, Qt::EditRole).toString());
            cells.append(model.data(index, Qt::CheckStateRole).toString());
        }
    }
    return cells;
}

} // namespace gx
