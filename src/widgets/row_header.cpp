#include "widgets/row_header.h"

namespace gx {

RowHeader::RowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

QSize RowHeader::sizeHint() const {
    const int rows = count();
    if (rows == 0)
        return QHeaderView::sizeHint(); // nothing to measure
    QSize hint(0, 0);
    // Hidden rows count too: a filter that hides the first and the last row must not take
    // the row numbers of the rows it shows off the screen.
    for (const int row : {0, rows - 1})
        hint = hint.expandedTo(sectionSizeFromContents(row));
    return hint;
}

} // namespace gx
