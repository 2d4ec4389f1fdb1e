// The model to the widgets: each control's state shown in its widget (texts, values,
// visibility, fonts), with the widget's signals blocked so that nothing comes back as the
// user's doing.
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "platform/qtforms/qt_view.h"
#include "platform/qttext/cp1252.h"

namespace corvane {
namespace {

Qt::Alignment ToQt(Align a) {
    switch (a) {
        case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The small pictures of the picture buttons.
QIcon Picture(const std::string& name) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    if (name == "printer") {
        p.setBrush(Qt::white);
        p.drawRect(9, 3, 14, 10);
        p.setBrush(QColor(160, 160, 160));
        p.drawRoundedRect(3, 12, 26, 11, 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(8, 20, 16, 9);
        p.drawLine(11, 24, 21, 24);
    } else if (name == "calendar") {
        p.setBrush(Qt::white);
        p.drawRect(4, 6, 24, 22);
        p.setBrush(QColor(180, 30, 30));
        p.drawRect(4, 6, 24, 6);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) p.fillRect(7 + j * 5, 15 + i * 4, 3, 2, Qt::black);
        }
    } else {
        p.setFont(QFont("Liberation Sans", 18, QFont::Bold));
        p.drawText(pm.rect(), Qt::AlignCenter, QString::fromStdString(name));
    }
    return QIcon(pm);
}

// A control with a font of its own: the form's font with the control's name, size (at the
// form's scale) and weight.
void SyncFont(const Control& control, QWidget* w, const QFont& form_font, double scale) {
    const FontSpec& fs = control.Font();
    if (fs.name.empty() && fs.size <= 0 && !fs.bold) return;
    QFont f = form_font;
    if (!fs.name.empty()) f.setFamily(Family(fs.name));
    if (fs.size > 0) f.setPointSizeF(fs.size * scale);
    f.setBold(fs.bold);
    w->setFont(f);
}

void SyncLabel(const Label& l, QLabel* q) {
    q->setText(FromCp1252(l.Caption()));
    q->setAlignment(ToQt(l.Alignment()));
    q->setWordWrap(l.Lines() > 1);
    q->setMinimumHeight(l.Lines() > 1 ? l.Lines() * q->fontMetrics().height() : 0);
}

void SyncTextBox(const TextBox& b, QLineEdit* e) {
    e->setMaxLength(b.MaxLength() > 0 ? b.MaxLength() : 32767);
    // Room for the start of a field's text even on a small screen: as many digits as the
    // field holds, between 4 and 12.
    const int shown = std::clamp(b.MaxLength() > 0 ? b.MaxLength() : 12, 4, 12);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(shown, QChar('0'))) + 12);
    QString text = FromCp1252(b.EditText());
    if (e->text() != text) e->setText(text);
    e->setReadOnly(b.Locked());
    e->setAlignment(ToQt(b.Alignment()));
    // Only the field with the focus shows its selection: one the focus left keeps its selection
    // for the screen to read, but is drawn without it, also when it is drawn again later (a
    // text, a font, the form fitted again) while another field has the focus.
    if (b.SelLength() > 0 && b.HasFocus()) e->setSelection(b.SelStart(), b.SelLength());
    else e->setCursorPosition(b.SelStart());
}

void SyncButton(const Button& b, QPushButton* q) {
    if (!b.Picture().empty()) {
        q->setIcon(Picture(b.Picture()));
        q->setIconSize(QSize(28, 28));
    }
    q->setText(FromCp1252(b.Caption()));
    // Command buttons have a common width; the small "!" buttons stay small.
    const bool small = b.Caption().size() <= 2 && b.Picture().empty();
    q->setMinimumWidth(small ? 0 : q->fontMetrics().horizontalAdvance("MMMMMMMM"));
    q->setMaximumWidth(small ? q->fontMetrics().horizontalAdvance("MMMM") : QWIDGETSIZE_MAX);
}

void SyncOptionButton(const OptionButton& o, QRadioButton* q) {
    q->setText(FromCp1252(o.Caption()));
    q->setChecked(o.Value());
}

void SyncPanelCaption(const Frame& panel, QLabel* caption) {
    const std::string& text = panel.Caption();
    caption->setText(FromCp1252(text));
    caption->setVisible(!text.empty());
}

void SyncComboBox(const ComboBox& cb, QComboBox* q) {
    QSignalBlocker block_edit(q->lineEdit());
    QStringList items;
    for (const auto& i : cb.Items()) items << FromCp1252(i);
    bool same = q->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) same = q->itemText(i) == items[i];
    if (!same) {
        q->clear();
        q->addItems(items);
    }
    q->setCurrentIndex(cb.ListIndex());
    q->setEditText(FromCp1252(cb.Text()));
}

void SyncSpinner(const Spinner& s, QSpinBox* q) {
    q->setRange(s.Min(), s.Max());
    q->setValue(s.Value());
}

void SyncCalendar(const MonthCalendar& mc, QCalendarWidget* q) {
    q->setSelectedDate(QDate(mc.Year(), mc.Month(), mc.Day()));
    q->setCurrentPage(mc.Year(), mc.Month());
}

// A grid's columns, headings and rows into its table; cells keep their items where the text
// did not change.
void FillTable(const Grid& grid, QTableWidget* t, double scale) {
    QSignalBlocker b(t);
    t->setColumnCount(grid.ColumnCount());
    QStringList headings;
    for (const auto& col : grid.Columns()) headings << FromCp1252(col.heading);
    t->setHorizontalHeaderLabels(headings);
    for (int col = 0; col < grid.ColumnCount(); ++col) t->setColumnHidden(col, !grid.Columns()[col].visible);
    t->setRowCount(grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int col = 0; col < grid.ColumnCount(); ++col) {
            QString text = FromCp1252(grid.CellText(r, col));
            QTableWidgetItem* item = t->item(r, col);
            if (!item) t->setItem(r, col, new QTableWidgetItem(text));
            else if (item->text() != text) item->setText(text);
        }
    }
    if (grid.FontSize() > 0) {
        QFont f = t->font();
        f.setPointSizeF(grid.FontSize() * scale * 0.6);
        t->setFont(f);
    }
    t->resizeColumnsToContents();
    t->horizontalHeader()->setStretchLastSection(true);
    if (grid.Row() >= 0) t->setCurrentCell(grid.Row(), std::max(0, grid.Col()));
    else t->setCurrentCell(-1, -1);
}

// Whether a widget is drawn, and the room it has and needs (its caption whole, its lines).
struct Footprint {
    bool hidden = true;
    bool enabled = true;
    QSize has;
    QSize needs;
};

Footprint FootprintOf(const QWidget* w) {
    QSize needs = w->minimumSizeHint().expandedTo(w->minimumSize());
    if (auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap() && label->width() > 0) {
        needs.setHeight(std::max(needs.height(), label->heightForWidth(label->width())));
    }
    return {w->isHidden(), w->isEnabled(), w->size(), needs};
}

// A control shown, hidden, enabled or disabled, or needing more room than its row gives it.
bool Outgrown(const Footprint& before, const Footprint& after) {
    if (before.hidden != after.hidden || before.enabled != after.enabled) return true;
    if (after.hidden) return false;
    return after.needs != before.needs &&
           (after.needs.width() > after.has.width() || after.needs.height() > after.has.height());
}

}  // namespace

void QtBackend::SyncTimer(Timer& timer, View& view) {
    auto it = view.timers.find(&timer);
    if (it == view.timers.end()) return;
    if (timer.TimerEnabled() && timer.form().IsLoaded()) it->second->start(timer.Interval());
    else it->second->stop();
}

// Grids are filled row by row; they are redrawn once the filling handler is done.
void QtBackend::SyncGrid(Grid& grid, View& view) {
    QLabel* caption = view.captions[&grid];
    caption->setText(FromCp1252(grid.Caption()));
    QFont bold = view.window->font();
    bold.setBold(true);
    caption->setFont(bold);
    view.dirty_grids.insert(&grid);
    if (view.flush_posted) return;
    view.flush_posted = true;
    const Form* form = &grid.form();
    QTimer::singleShot(0, this, [this, form] { FlushGrids(*form); });
}

void QtBackend::FlushGrids(const Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    View& v = *it->second;
    v.flush_posted = false;
    auto grids = std::move(v.dirty_grids);
    v.dirty_grids.clear();
    ++syncing_;
    for (Control* g : grids) {
        auto t = v.focus_widgets.find(g);
        if (t != v.focus_widgets.end()) FillTable(static_cast<Grid&>(*g), static_cast<QTableWidget*>(t->second), v.scale);
    }
    --syncing_;
}

void QtBackend::Sync(Control& control) {
    auto vit = views_.find(&control.form());
    if (vit == views_.end()) return;
    View& view = *vit->second;
    if (control.kind() == ControlKind::Timer) {
        SyncTimer(static_cast<Timer&>(control), view);
        return;
    }
    QWidget* w = WidgetOf(control);
    if (!w) return;
    ++syncing_;
    QSignalBlocker block(w);
    // What the row of the control needs, to fit the form again when it changed (not while the
    // form is built or being fitted, which measure every control themselves).
    const bool watch = view.window->isVisible() && !view.fitting;
    const Footprint before = watch ? FootprintOf(w) : Footprint{};
    w->setVisible(control.Visible());
    w->setEnabled(control.Enabled());
    SyncFont(control, w, view.window->font(), view.scale);
    switch (control.kind()) {
        case ControlKind::Label: SyncLabel(static_cast<Label&>(control), static_cast<QLabel*>(w)); break;
        case ControlKind::TextBox:
        case ControlKind::EditBox:
        case ControlKind::CurrencyBox:
        case ControlKind::DateBox: SyncTextBox(static_cast<TextBox&>(control), static_cast<QLineEdit*>(w)); break;
        case ControlKind::Button: SyncButton(static_cast<Button&>(control), static_cast<QPushButton*>(w)); break;
        case ControlKind::OptionButton:
            SyncOptionButton(static_cast<OptionButton&>(control), static_cast<QRadioButton*>(w));
            break;
        case ControlKind::Frame:
        case ControlKind::OptionList:
            static_cast<QGroupBox*>(w)->setTitle(FromCp1252(static_cast<Frame&>(control).Caption()));
            break;
        case ControlKind::Panel: SyncPanelCaption(static_cast<Frame&>(control), view.captions[&control]); break;
        case ControlKind::ComboBox: SyncComboBox(static_cast<ComboBox&>(control), static_cast<QComboBox*>(w)); break;
        case ControlKind::Spinner: SyncSpinner(static_cast<Spinner&>(control), static_cast<QSpinBox*>(w)); break;
        case ControlKind::Grid: SyncGrid(static_cast<Grid&>(control), view); break;
        case ControlKind::Calendar:
            SyncCalendar(static_cast<MonthCalendar&>(control), static_cast<QCalendarWidget*>(w));
            break;
        case ControlKind::Custom: {
            auto it = CustomWidgets().find(control.CustomKind());
            if (it != CustomWidgets().end() && it->second.sync) it->second.sync(control, w);
            break;
        }
        case ControlKind::Timer: break;
    }
    if (watch && Outgrown(before, FootprintOf(w))) PostRefit(view);
    --syncing_;
}

}  // namespace corvane
