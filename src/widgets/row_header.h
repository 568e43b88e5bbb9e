#pragma once

#include <QHeaderView>

namespace gx {

// The row-number header of the grids. Its width is that of the widest row label, found by
// measuring the first and the last row only: the labels are the row numbers, so no label in
// between is wider than the last. The stock header measures up to 200 labels whenever its
// size is asked after a change (a new model, a row count, a scroll to the current cell).
class RowHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit RowHeader(QWidget *parent);

    QSize sizeHint() const override;
};

} // namespace gx
