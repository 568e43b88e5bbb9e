#pragma once

#include "app/data_map.h"
#include "app/data_map_picture.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QScrollArea;
class QSpinBox;

namespace gx {

struct AppState;
class WindowRegistry;

// The tool tip of a span: its place, its cells, its bytes.
QString Span_Tip(const DataSpan &span);
// A span in one line of the span list beside the picture: its place and its bytes.
QString Span_List_Line(const DataSpan &span);

// The strip of byte cells of a data map: paints the core's picture at a zoom, shows a span's
// place and fields on hover, and reports a double click on a span.
class DataMapView : public QWidget {
public:
    explicit DataMapView(QWidget *parent = nullptr);
    void Set_Map(const DataMap *map, const MapPicture *picture);
    void Set_Zoom(double zoom);
    double Zoom() const { return m_zoom; }
    // The widget point at the middle of a span's first rectangle (tests, keyboard users).
    QPoint Span_Centre(int span) const;
    std::function<void(int span)> on_double_click;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int Span_Under(QPointF point) const;

    const DataMap *m_map = nullptr;
    const MapPicture *m_picture = nullptr;
    double m_zoom = 1.0;
};

// The data-array map of the open configuration (TFDataMap): the map beside its problems,
// read from the documents on disk at every show. A double click on a span opens its editor at
// its row.
class TFDataMap : public DeferredDialog, public LanguageAware {
    Q_OBJECT

public:
    TFDataMap(AppState &state, WindowRegistry &registry, QWidget *parent = nullptr);
    void Set_Lang() override;
    // The picture of the map; builds the window's controls when not done yet.
    DataMapView *View() const {
        Ensure_Controls();
        return m_view;
    }
    const DataMap &Map() const { return m_map; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The zoom box, the map in its scroll area and the problem list.
    void Build_Controls() override;
    void Set_Control_Texts();
    void FormShow();
    void Open_Editor(int span);

    AppState &m_state;
    WindowRegistry &m_registry;
    DataMap m_map;
    MapPicture m_picture;
    DataMapView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QListWidget *m_problems = nullptr;
    QListWidget *m_spans = nullptr; // one line a span, in the map's order
    QLabel *m_l_spans = nullptr;
    QLabel *m_l_zoom = nullptr;
    QLabel *m_l_problems = nullptr;
    QSpinBox *m_zoom = nullptr;
};

} // namespace gx
