/*
 * Builds and shows a map of where data arrays' bytes are used. TFDataMap reads the map from the
 * configuration directory at each show it did not get from the window system. It lays that map out
 * into a picture it owns and gives DataMapView pointers to both. The view paints the picture
 * scaled by the zoom box and turns pointer positions back into span indices. The span list shares
 * those indices: row k is m_map.spans[k]. Choosing a row scrolls to that span, and activating it,
 * like a double click on the picture, goes through Open_Editor, which rebuilds everything when an
 * editor was opened.
 */
#include "app/ui/data_map_window.h"

#include "app/data_map_colours.h"
#include "app/ui/window_registry.h"
#include "project/app_state.h"
#include "widgets/accessible_name.h"
#include "widgets/qt_text.h"
#include "widgets/window_title.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace gx {

namespace {

constexpr int kTextCaption = 4166;    // "Data Array Map"
constexpr int kTextZoom = 4167;       // "Zoom %"
constexpr int kTextProblems = 4168;   // "Problems"
constexpr int kTextNoProblems = 4170; // "No problems found"
constexpr int kTextOpenHint = 4171;   // "Double-click to open the editor at this row"
constexpr int kTextBytes = 4172;      // "Bytes %d to %d"
constexpr int kTextSpans = 2474;      // "Used bytes"

QColor Q(Rgb colour) {
    return QColor(colour.r, colour.g, colour.b);
}

// The alpha channel is dropped: Map_Colours gets the palette's colours as plain RGB.
Rgb Palette_Rgb(const QColor &colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// The picture's coordinates are unscaled, and every drawing and hit test goes through this; at
// zoom 1.5 a rectangle at x 40, width 20 becomes x 60, width 30.
QRectF Scaled(const MapRect &rect, double zoom) {
    return {rect.x * zoom, rect.y * zoom, rect.width * zoom, rect.height * zoom};
}

} // namespace

// Where the span lies as its editor shows it (caption, row, name, the cells that place it by
// their column captions), then its bytes and array.
QString Span_Tip(const DataSpan &span) {
    QString tip = QUtf8(Span_Place(span));
    for (const SpanCell &cell : span.cells)
        tip += "\n" + QUtf8(cell.column) + ": " + QUtf8(cell.text);
    return tip + "\n" + QText_Format(kTextBytes, {span.start, span.end}) + " (" +
           QUtf8(Band_Caption(span.array)) + ")\n" + QText(kTextOpenHint);
}

// One line of the span list: where the span lies as its editor shows it, and its bytes.
QString Span_List_Line(const DataSpan &span) {
    return QUtf8(Span_Place(span)) + ", " + QText_Format(kTextBytes, {span.start, span.end}) +
           " (" + QUtf8(Band_Caption(span.array)) + ")";
}

DataMapView::DataMapView(QWidget *parent) : QWidget(parent) {
    setObjectName("P_Data_Map");
    setMouseTracking(true);
}

// Only the pointers are kept, so both objects must outlive the view or be handed in again here.
// Re-applying the current zoom resizes the widget to the new picture.
void DataMapView::Set_Map(const DataMap *map, const MapPicture *picture) {
    m_map = map;
    m_picture = picture;
    Set_Zoom(m_zoom);
}

void DataMapView::Set_Zoom(double zoom) {
    m_zoom = zoom;
    // The extra pixel keeps the right and bottom outlines inside the widget: a picture 600 by 200
    // at zoom 1.25 gives 751 by 251. Without a picture the size is left as it is.
    if (m_picture != nullptr)
        setFixedSize(static_cast<int>(m_picture->width * zoom) + 1,
                     static_cast<int>(m_picture->height * zoom) + 1);
    update();
}

QPoint DataMapView::Span_Centre(int span) const {
    // The first shape of this span that has any rectangle decides; a span with no such shape gives
    // (0, 0). The picture must already be set.
    for (const MapShape &shape : m_picture->shapes)
        if (static_cast<int>(shape.span) == span && !shape.rects.empty())
            return Scaled(shape.rects.front(), m_zoom).center().toPoint();
    return {};
}

int DataMapView::Span_Under(QPointF point) const {
    if (m_picture == nullptr)
        return -1;
    // Dividing by the zoom undoes Scaled: at zoom 2 the point (100, 40) is looked up at (50, 20).
    // The result is -1 when no span is there.
    return Span_At(*m_picture, point.x() / m_zoom, point.y() / m_zoom);
}

void DataMapView::paintEvent(QPaintEvent *) {
    if (m_map == nullptr || m_picture == nullptr)
        return;
    // The colours come from the current palette at every paint, so a change of theme shows at the
    // next repaint. The layers are painted from the bottom up, each covering the ones before it.
    const MapColours colours = Map_Colours(Palette_Rgb(palette().color(QPalette::Base)),
                                           Palette_Rgb(palette().color(QPalette::Text)));
    QPainter painter(this);
    painter.fillRect(rect(), Q(colours.base));
    QFont font = painter.font();
    // The font follows the zoom at 10 pixels per 100 %, never below 6: zoom 2 gives 20, and zoom
    // 0.5 would give 5, so 6 is used.
    font.setPixelSize(std::max(6, static_cast<int>(10 * m_zoom)));
    painter.setFont(font);
    for (const MapBand &band : m_picture->bands) {
        painter.setPen(Q(colours.text));
        painter.drawText(Scaled(band.title, m_zoom), Qt::AlignLeft | Qt::AlignVCenter,
                         QUtf8(band.caption));
        painter.setPen(Q(colours.band_outline));
        painter.setBrush(Q(colours.band_fill));
        painter.drawRect(Scaled(band.cells, m_zoom));
    }
    // The exchanged areas under the spans, then the offsets of rows and columns.
    painter.setPen(Qt::NoPen);
    for (const MapArea &area : m_picture->areas) {
        painter.setBrush(Q(area.sent ? colours.sent_area : colours.received_area));
        for (const MapRect &rect : area.rects)
            painter.drawRect(Scaled(rect, m_zoom));
    }
    painter.setPen(Q(colours.ruler));
    for (const MapLabel &label : m_picture->ruler)
        painter.drawText(Scaled(label.rect, m_zoom),
                         (label.row_offset ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         QUtf8(label.text));
    for (const MapShape &shape : m_picture->shapes) {
        QColor fill = Q(colours.Span_Fill(shape.colour));
        // The fill is partly transparent so the exchanged areas under a span stay visible.
        fill.setAlphaF(colours.span_opacity);
        painter.setPen(Q(colours.span_outline));
        painter.setBrush(fill);
        for (const MapRect &rect : shape.rects)
            painter.drawRect(Scaled(rect, m_zoom));
    }
    painter.setPen(Qt::NoPen);
    // With no pen only the diagonal pattern is drawn, over every span that shares those bytes.
    painter.setBrush(QBrush(Q(colours.hatch), Qt::BDiagPattern));
    for (const MapRect &rect : m_picture->overlaps)
        painter.drawRect(Scaled(rect, m_zoom));
    // The names above the hatching, each on a patch of its span's fill as the band shows it,
    // so that an overlap never hides whose bytes they are.
    for (const MapShape &shape : m_picture->shapes) {
        if (shape.rects.empty())
            continue;
        // The name starts 2 pixels in from the span's first rectangle. Its patch is only the part
        // of the text's box inside that rectangle, so a long name's patch never spreads over the
        // next cells.
        const QRectF place = Scaled(shape.rects.front(), m_zoom).adjusted(2, 0, 0, 0);
        const QString name = QUtf8(m_map->spans[shape.span].name);
        const QRectF used =
            painter.boundingRect(place, Qt::AlignLeft | Qt::AlignVCenter, name).intersected(place);
        // A patch is drawn only when the name's box touches a hatched rectangle; elsewhere the
        // span's fill already lies under the text.
        const bool hatched = std::ranges::any_of(m_picture->overlaps, [&](const MapRect &r) {
            return Scaled(r, m_zoom).intersects(used);
        });
        if (hatched)
            painter.fillRect(used, Q(colours.Span_Composites(shape.colour)[0]));
        painter.setPen(Q(colours.text));
        painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    // Bytes only one side uses: a dashed outline inside their cells.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Q(colours.unfilled), 2, Qt::DashLine));
    for (const MapRect &rect : m_picture->unfilled)
        painter.drawRect(Scaled(rect, m_zoom).adjusted(1, 1, -1, -1));
}

bool DataMapView::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip && m_map != nullptr) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The index is used directly into the map's spans, so the picture's shape indices must
        // follow the map's order.
        const int span = Span_Under(help->pos());
        if (span < 0) {
            // Over no span any shown tip is hidden. Returning true keeps the base class from
            // showing a tip of its own.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(help->globalPos(),
                           Span_Tip(m_map->spans[static_cast<std::size_t>(span)]), this);
        return true;
    }
    return QWidget::event(event);
}

void DataMapView::mouseDoubleClickEvent(QMouseEvent *event) {
    const int span = Span_Under(event->position());
    // A double click off every span, or with no callback set, does nothing.
    if (span >= 0 && on_double_click)
        on_double_click(span);
}

TFDataMap::TFDataMap(AppState &state, WindowRegistry &registry, QWidget *parent)
    : DeferredDialog(parent), m_state(state), m_registry(registry) {
    setObjectName("TFDataMap");
    resize(1000, 560);
    Set_Lang();
    // The controls are built at the first show (Build_Controls): most runs never open the map.
}

void TFDataMap::Build_Controls() {
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *zoom_row = new QHBoxLayout;
    m_l_zoom = new QLabel(this);
    m_l_zoom->setObjectName("L_Zoom");
    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName("E_Zoom");
    // Zoom in percent, 50 to 400 in steps of 25; each value is divided by 100, so 175 gives
    // Set_Zoom(1.75).
    m_zoom->setRange(50, 400);
    m_zoom->setSingleStep(25);
    m_zoom->setValue(100);
    zoom_row->addWidget(m_l_zoom);
    zoom_row->addWidget(m_zoom);
    zoom_row->addStretch();
    left->addLayout(zoom_row);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("SB_Data_Map");
    // The picture is the pointer's; the keyboard and screen readers have the list of spans.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_view = new DataMapView;
    // The scroll area takes the parentless view as its child.
    m_scroll->setWidget(m_view);
    left->addWidget(m_scroll, 1);
    // The map gets three parts of the width, the two lists two.
    layout->addLayout(left, 3);
    auto *right = new QVBoxLayout;
    m_l_spans = new QLabel(this);
    m_l_spans->setObjectName("L_Spans");
    m_spans = new QListWidget(this);
    m_spans->setObjectName("LB_Spans");
    right->addWidget(m_l_spans);
    right->addWidget(m_spans, 1);
    m_l_problems = new QLabel(this);
    m_l_problems->setObjectName("L_Problems");
    m_problems = new QListWidget(this);
    m_problems->setObjectName("LB_Problems");
    m_problems->setWordWrap(true);
    right->addWidget(m_l_problems);
    right->addWidget(m_problems, 1);
    layout->addLayout(right, 2);
    connect(m_zoom, &QSpinBox::valueChanged, this,
            [this](int percent) { m_view->Set_Zoom(percent / 100.0); });
    m_view->on_double_click = [this](int span) { Open_Editor(span); };
    // The list follows the picture: the chosen span comes into sight; Enter or a double click
    // opens its editor at its row, as a double click on the picture does.
    connect(m_spans, &QListWidget::currentRowChanged, this, [this](int span) {
        // Clearing the list in FormShow reports row -1, which must not reach the view.
        if (span >= 0 && span < static_cast<int>(m_map.spans.size())) {
            const QPoint centre = m_view->Span_Centre(span);
            m_scroll->ensureVisible(centre.x(), centre.y());
        }
    });
    connect(m_spans, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { Open_Editor(m_spans->row(item)); });
    // Run last: it sets the texts of every control made above.
    Set_Control_Texts();
}

void TFDataMap::Set_Lang() {
    Set_Model_Window_Title(this, QText(kTextCaption));
    // Before the first show only the title exists to be translated.
    if (Controls_Built())
        Set_Control_Texts();
}

void TFDataMap::Set_Control_Texts() {
    m_l_zoom->setText(QText(kTextZoom));
    m_l_problems->setText(QText(kTextProblems));
    m_l_spans->setText(QText(kTextSpans));
    Name_By_Label(m_l_zoom, m_zoom, QText(kTextZoom));
    Name_By_Label(m_l_spans, m_spans, QText(kTextSpans));
    Name_By_Label(m_l_problems, m_problems, QText(kTextProblems));
    m_scroll->verticalScrollBar()->setAccessibleName(QText(kTextCaption));
    m_scroll->horizontalScrollBar()->setAccessibleName(QText(kTextCaption));
    m_view->setAccessibleName(QText(kTextCaption));
}

void TFDataMap::showEvent(QShowEvent *event) {
    DeferredDialog::showEvent(event);
    // Programmatic shows only: a window the system restores after minimising keeps its map instead
    // of reading the disk again.
    if (!event->spontaneous())
        FormShow();
}

void TFDataMap::FormShow() {
    // The map must be built before the picture that is laid out from it, and both before the view
    // gets their addresses.
    m_map = Build_Data_Map(m_state.Conf_Dir);
    m_picture = Lay_Out_Map(m_map);
    m_view->Set_Map(&m_map, &m_picture);
    // A whole row of byte cells in sight at 100 % (the picture is as wide as one row).
    m_scroll->setMinimumWidth(static_cast<int>(m_picture.width) + 2 * m_scroll->frameWidth() +
                              m_scroll->verticalScrollBar()->sizeHint().width() + 1);
    m_spans->clear();
    // Rows are added in the map's order, so a row's index is its span's index.
    for (const DataSpan &span : m_map.spans) {
        auto *item = new QListWidgetItem(Span_List_Line(span), m_spans);
        item->setToolTip(Span_Tip(span));
    }
    m_problems->clear();
    // Load errors come before the map's problems; the placeholder line appears only when both are
    // empty.
    for (const std::string &error : m_map.load_errors)
        m_problems->addItem(QUtf8(error));
    for (const std::string &problem : m_map.problems)
        m_problems->addItem(QUtf8(problem));
    if (m_problems->count() == 0)
        m_problems->addItem(QText(kTextNoProblems));
}

void TFDataMap::Open_Editor(int span) {
    // The reference points into m_map, which FormShow replaces; it is read only for the call's
    // arguments, before that. at() throws on an index outside the spans.
    const DataSpan &s = m_map.spans.at(static_cast<std::size_t>(span));
    if (m_registry.Open_At_Row(QUtf8(s.window), s.table, s.row))
        FormShow(); // the editor may have moved the rules
}

} // namespace gx
