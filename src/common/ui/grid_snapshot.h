#pragma once

#include <QStringList>

class QAbstractItemModel;

namespace gx {

// Every cell of a table model as the user sees it (its text and, for check cells, its state),
// so that an editor can tell after editing whether anything changed since it was loaded.
QStringList Grid_Snapshot(const QAbstractItemModel &model);

} // namespace gx
