#include "platform/qtforms/qt_backend.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "platform/qttext/cp1252.h"

namespace corvane {

struct QtBackend::View {
    Form* form = nullptr;
    QPointer<QWidget> window;
    std::map<const Control*, QWidget*> widgets;
    std::map<const Control*, QWidget*> focus_widgets;
    std::map<const Control*, QLabel*> captions;
    std::map<const Control*, QTimer*> timers;
    std::set<Control*> dirty_grids;
    bool flush_posted = false;
    double scale = 1.0;
};

// The top-level window of a form: its close box is the form's own event, and resizing it
// scales the fonts the way the original screens were rescaled to the screen.
class FormWindow : public QWidget {
public:
    FormWindow(QtBackend& backend, Form& form) : backend_(backend), form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (!form_.IsVisible()) {
            event->accept();
            return;
        }
        event->ignore();
        backend_.Guard([&] { form_.UserCloseBox(); });
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        backend_.ScaleFonts(form_);
    }

private:
    QtBackend& backend_;
    Form& form_;
};

namespace {

std::map<std::string, QtBackend::CustomWidget>& CustomWidgets() {
    static std::map<std::string, QtBackend::CustomWidget> widgets;
    return widgets;
}

// The fonts the screens name, drawn with the metric-compatible free fonts.
QString Family(const std::string& name) {
    QString n = QString::fromStdString(name).toLower();
    if (n.isEmpty() || n == "arial" || n == "ms sans serif" || n == "helvetica") return "Liberation Sans";
    if (n.startsWith("courier")) return "Liberation Mono";
    if (n == "times new roman") return "Liberation Serif";
    return QString::fromStdString(name);
}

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

}  // namespace

void QtBackend::RegisterCustomWidget(const std::string& kind, CustomWidget widget) {
    CustomWidgets()[kind] = std::move(widget);
}

QtBackend::QtBackend(Application& app) : app_(app) {
    app_.SetBackend(this);
    qApp->installEventFilter(this);
}

QtBackend::~QtBackend() {
    qApp->removeEventFilter(this);
    app_.SetBackend(nullptr);
    for (auto& [form, view] : views_) delete view->window.data();
    if (pointer_busy_) QApplication::restoreOverrideCursor();
}

void QtBackend::Guard(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        if (!pending_) pending_ = std::current_exception();
    }
    SyncFocus();
}

void QtBackend::RethrowPending() {
    if (!pending_) return;
    std::exception_ptr e = pending_;
    pending_ = nullptr;
    std::rethrow_exception(e);
}

QWidget* QtBackend::WindowOf(const Form& form) const {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : it->second->window.data();
}

QWidget* QtBackend::WidgetOf(const Control& control) const {
    auto it = views_.find(&control.form());
    if (it == views_.end()) return nullptr;
    auto w = it->second->widgets.find(&control);
    return w == it->second->widgets.end() ? nullptr : w->second;
}

QWidget* QtBackend::FocusWidgetOf(const Control& control) const {
    auto it = views_.find(&control.form());
    if (it == views_.end()) return nullptr;
    auto w = it->second->focus_widgets.find(&control);
    return w == it->second->focus_widgets.end() ? nullptr : w->second;
}

int QtBackend::ScreenWidth() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size().width() : 1024;
}

int QtBackend::ScreenHeight() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size().height() : 768;
}

// ---- building a form's window

void QtBackend::Build(Form& form) {
    auto view = std::make_unique<View>();
    view->form = &form;
    auto* window = new FormWindow(*this, form);
    view->window = window;
    Qt::WindowFlags flags = Qt::Window;
    if (!form.ControlBox()) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(FromCp1252(form.Caption()));
    window->setObjectName(QString::fromStdString(form.name()));
    QFont font(Family(form.Font().name));
    font.setPointSizeF(form.Font().size > 0 ? form.Font().size : 8.25);
    font.setBold(form.Font().bold);
    window->setFont(font);

    auto* grid = new QGridLayout(window);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    View& v = *view;
    views_[&form] = std::move(view);
    // Rows with a grid, a calendar or a custom view take the height the window has to spare;
    // without one, the rows keep their height and the spare room stays below them.
    if (!Place(form, grid, v, window)) grid->setRowStretch(grid->rowCount(), 1);

    for (Control* c : form.controls()) {
        if (c->kind() != ControlKind::Timer) continue;
        auto* t = static_cast<Timer*>(c);
        auto* qt = new QTimer(window);
        connect(qt, &QTimer::timeout, this, [this, t] { Guard([t] { t->RaiseTimer(); }); });
        v.timers[t] = qt;
    }
    for (Control* c : form.controls()) Sync(*c);
}

namespace {

bool Expands(const Control* c) {
    switch (c->kind()) {
        case ControlKind::Grid:
        case ControlKind::Calendar:
        case ControlKind::Custom: return true;
        case ControlKind::Frame:
        case ControlKind::Panel:
        case ControlKind::OptionList:
            for (const Control* child : dynamic_cast<const Frame*>(c)->children()) {
                if (Expands(child)) return true;
            }
            return false;
        default: return false;
    }
}

}  // namespace

bool QtBackend::Place(Container& container, QGridLayout* grid, View& view, QWidget* parent) {
    int r = grid->rowCount() == 1 && grid->count() == 0 ? 0 : grid->rowCount();
    bool any = false;
    for (const LayoutRow& row : container.layout()) {
        int col = 0;
        for (const Cell& cell : row) {
            if (cell.control) {
                QWidget* w = MakeWidget(*cell.control, view, parent);
                if (w) grid->addWidget(w, r, col, 1, cell.span);
                if (Expands(cell.control)) {
                    grid->setRowStretch(r, 1);
                    any = true;
                }
            }
            col += cell.span;
        }
        ++r;
    }
    return any;
}

QWidget* QtBackend::MakeWidget(Control& control, View& view, QWidget* parent) {
    Control* c = &control;
    QWidget* widget = nullptr;
    QWidget* focus = nullptr;
    switch (control.kind()) {
        case ControlKind::Label: {
            auto* l = new QLabel(parent);
            l->setTextFormat(Qt::PlainText);
            widget = l;
            break;
        }
        case ControlKind::TextBox:
        case ControlKind::EditBox:
        case ControlKind::CurrencyBox:
        case ControlKind::DateBox: {
            auto* e = new QLineEdit(parent);
            auto* box = static_cast<TextBox*>(c);
            connect(e, &QLineEdit::textEdited, this, [this, e, box](const QString& text) {
                if (syncing_) return;
                Guard([&] { box->UserEdit(ToCp1252(text), e->cursorPosition()); });
            });
            connect(e, &QLineEdit::selectionChanged, this, [this, e, box] {
                if (syncing_ || !e->hasSelectedText()) return;
                box->SetSelection(e->selectionStart(), static_cast<int>(e->selectedText().size()));
            });
            connect(e, &QLineEdit::cursorPositionChanged, this, [this, e, box](int, int pos) {
                if (syncing_ || e->hasSelectedText()) return;
                box->SetSelection(pos, 0);
            });
            widget = focus = e;
            break;
        }
        case ControlKind::Button: {
            auto* b = new QPushButton(parent);
            b->setAutoDefault(false);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            auto* button = static_cast<Button*>(c);
            connect(b, &QPushButton::clicked, this, [this, button] {
                Guard([&] {
                    if (app_.FocusedControl() == button) app_.RunEvent([&] { button->RaiseClick(); });
                    else app_.UserClick(*button);
                });
            });
            widget = focus = b;
            break;
        }
        case ControlKind::OptionButton: {
            auto* rb = new QRadioButton(parent);
            rb->setAutoExclusive(false);
            connect(rb, &QRadioButton::clicked, this, [this, c] {
                Guard([&] { app_.UserClick(*c); });
                Sync(*c);
            });
            widget = focus = rb;
            break;
        }
        case ControlKind::Frame:
        case ControlKind::OptionList: {
            auto* g = new QGroupBox(parent);
            auto* inner = new QGridLayout(g);
            Place(static_cast<Frame&>(control), inner, view, g);
            widget = g;
            break;
        }
        case ControlKind::Panel: {
            auto* f = new QFrame(parent);
            f->setFrameStyle(QFrame::Panel | QFrame::Raised);
            f->setLineWidth(2);
            auto* inner = new QGridLayout(f);
            auto* caption = new QLabel(f);
            caption->setTextFormat(Qt::PlainText);
            caption->setAlignment(Qt::AlignCenter);
            inner->addWidget(caption, 0, 0, 1, 8);
            view.captions[c] = caption;
            Place(static_cast<Frame&>(control), inner, view, f);
            widget = f;
            break;
        }
        case ControlKind::ComboBox: {
            auto* cb = new QComboBox(parent);
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            auto* combo = static_cast<ComboBox*>(c);
            if (combo->style() == ComboBox::Style::DropDownList) cb->lineEdit()->setReadOnly(true);
            connect(cb, &QComboBox::activated, this, [this, combo](int index) {
                Guard([&] { app_.RunEvent([&] { combo->UserChoose(index); }); });
            });
            connect(cb->lineEdit(), &QLineEdit::textEdited, this, [this, combo](const QString& text) {
                if (!syncing_) combo->SetText(ToCp1252(text));
            });
            widget = focus = cb;
            break;
        }
        case ControlKind::Spinner: {
            auto* sb = new QSpinBox(parent);
            auto* spinner = static_cast<Spinner*>(c);
            connect(sb, &QSpinBox::valueChanged, this, [this, spinner](int value) {
                if (syncing_) return;
                Guard([&] { app_.RunEvent([&] { spinner->UserSetValue(value); }); });
            });
            widget = focus = sb;
            break;
        }
        case ControlKind::Grid: {
            auto* box = new QWidget(parent);
            auto* lay = new QVBoxLayout(box);
            lay->setContentsMargins(0, 0, 0, 0);
            auto* caption = new QLabel(box);
            caption->setAlignment(Qt::AlignCenter);
            caption->setTextFormat(Qt::PlainText);
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            auto* t = new QTableWidget(box);
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            t->setSelectionMode(QAbstractItemView::SingleSelection);
            t->setSelectionBehavior(QAbstractItemView::SelectRows);
            t->verticalHeader()->setVisible(false);
            t->horizontalHeader()->setStretchLastSection(true);
            lay->addWidget(caption);
            lay->addWidget(t, 1);
            view.captions[c] = caption;
            auto* grid = static_cast<Grid*>(c);
            connect(t, &QTableWidget::currentCellChanged, this, [this, grid](int row, int col, int, int) {
                if (syncing_) return;
                Guard([&] { app_.RunEvent([&] { grid->UserSelect(row, col); }); });
            });
            connect(t, &QTableWidget::cellDoubleClicked, this, [this, grid](int row, int) {
                Guard([&] { app_.RunEvent([&] { grid->UserChooseRow(row); }); });
            });
            widget = box;
            focus = t;
            break;
        }
        case ControlKind::Calendar: {
            auto* cal = new QCalendarWidget(parent);
            cal->setNavigationBarVisible(false);
            cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
            auto* mc = static_cast<MonthCalendar*>(c);
            connect(cal, &QCalendarWidget::clicked, this, [this, mc](QDate d) {
                Guard([&] { app_.RunEvent([&] { mc->UserClickDay(d.year(), d.month(), d.day()); }); });
            });
            connect(cal, &QCalendarWidget::currentPageChanged, this, [this, mc](int y, int m) {
                if (!syncing_) mc->UserShowMonth(y, m);
            });
            widget = focus = cal;
            break;
        }
        case ControlKind::Timer:
            return nullptr;
        case ControlKind::Custom: {
            auto it = CustomWidgets().find(control.CustomKind());
            if (it == CustomWidgets().end()) {
                auto* l = new QLabel(QStringLiteral("[%1]").arg(QString::fromStdString(control.CustomKind())), parent);
                widget = l;
            } else {
                widget = it->second.create(control, parent);
                if (control.Focusable()) focus = widget;
            }
            break;
        }
    }
    widget->setObjectName(QString::fromStdString(control.name()));
    view.widgets[c] = widget;
    if (focus && control.Focusable()) view.focus_widgets[c] = focus;
    Watch(widget, control);
    return widget;
}

void QtBackend::Watch(QWidget* widget, Control& control) {
    // Tab and the focus moves are the model's: Qt moves the focus only on a click, and
    // reports it.
    Qt::FocusPolicy policy = control.Focusable() ? Qt::ClickFocus : Qt::NoFocus;
    QList<QWidget*> all = widget->findChildren<QWidget*>();
    all.prepend(widget);
    for (QWidget* w : all) {
        if (owner_.count(w)) continue;  // a control placed inside a frame or panel
        owner_[w] = &control;
        if (w->focusPolicy() != Qt::NoFocus || w == widget) w->setFocusPolicy(policy);
    }
}

// ---- model to widgets

void QtBackend::Sync(Control& control) {
    auto vit = views_.find(&control.form());
    if (vit == views_.end()) return;
    View& view = *vit->second;
    if (control.kind() == ControlKind::Timer) {
        auto it = view.timers.find(&control);
        if (it == view.timers.end()) return;
        auto* t = static_cast<Timer*>(&control);
        if (t->TimerEnabled() && control.form().IsLoaded()) it->second->start(t->Interval());
        else it->second->stop();
        return;
    }
    QWidget* w = WidgetOf(control);
    if (!w) return;
    ++syncing_;
    QSignalBlocker block(w);
    w->setVisible(control.Visible());
    w->setEnabled(control.Enabled());
    const FontSpec& fs = control.Font();
    if (!fs.name.empty() || fs.size > 0 || fs.bold) {
        QFont f = view.window->font();
        if (!fs.name.empty()) f.setFamily(Family(fs.name));
        if (fs.size > 0) f.setPointSizeF(fs.size * view.scale);
        f.setBold(fs.bold);
        w->setFont(f);
    }
    switch (control.kind()) {
        case ControlKind::Label: {
            auto& l = static_cast<Label&>(control);
            auto* q = static_cast<QLabel*>(w);
            q->setText(FromCp1252(l.Caption()));
            q->setAlignment(ToQt(l.Alignment()));
            q->setWordWrap(l.Lines() > 1);
            q->setMinimumHeight(l.Lines() > 1 ? l.Lines() * q->fontMetrics().height() : 0);
            break;
        }
        case ControlKind::TextBox:
        case ControlKind::EditBox:
        case ControlKind::CurrencyBox:
        case ControlKind::DateBox: {
            auto& b = static_cast<TextBox&>(control);
            auto* e = static_cast<QLineEdit*>(w);
            e->setMaxLength(b.MaxLength() > 0 ? b.MaxLength() : 32767);
            // Room for the start of a field's text even on a small screen: as many digits as the
            // field holds, between 4 and 12.
            const int shown = std::clamp(b.MaxLength() > 0 ? b.MaxLength() : 12, 4, 12);
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(shown, QChar('0'))) + 12);
            QString text = FromCp1252(b.EditText());
            if (e->text() != text) e->setText(text);
            e->setReadOnly(b.Locked());
            e->setAlignment(ToQt(b.Alignment()));
            if (b.SelLength() > 0) e->setSelection(b.SelStart(), b.SelLength());
            else e->setCursorPosition(b.SelStart());
            break;
        }
        case ControlKind::Button: {
            auto& b = static_cast<Button&>(control);
            auto* q = static_cast<QPushButton*>(w);
            if (!b.Picture().empty()) {
                q->setIcon(Picture(b.Picture()));
                q->setIconSize(QSize(28, 28));
                q->setText(FromCp1252(b.Caption()));
            } else {
                q->setText(FromCp1252(b.Caption()));
            }
            // Command buttons have a common width; the small "!" buttons stay small.
            const bool small = b.Caption().size() <= 2 && b.Picture().empty();
            q->setMinimumWidth(small ? 0 : q->fontMetrics().horizontalAdvance("MMMMMMMM"));
            q->setMaximumWidth(small ? q->fontMetrics().horizontalAdvance("MMMM") : QWIDGETSIZE_MAX);
            break;
        }
        case ControlKind::OptionButton: {
            auto& o = static_cast<OptionButton&>(control);
            auto* q = static_cast<QRadioButton*>(w);
            q->setText(FromCp1252(o.Caption()));
            q->setChecked(o.Value());
            break;
        }
        case ControlKind::Frame:
        case ControlKind::OptionList:
            static_cast<QGroupBox*>(w)->setTitle(FromCp1252(static_cast<Frame&>(control).Caption()));
            break;
        case ControlKind::Panel: {
            QLabel* caption = view.captions[&control];
            const std::string& text = static_cast<Frame&>(control).Caption();
            caption->setText(FromCp1252(text));
            caption->setVisible(!text.empty());
            break;
        }
        case ControlKind::ComboBox: {
            auto& cb = static_cast<ComboBox&>(control);
            auto* q = static_cast<QComboBox*>(w);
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
            break;
        }
        case ControlKind::Spinner: {
            auto& s = static_cast<Spinner&>(control);
            auto* q = static_cast<QSpinBox*>(w);
            q->setRange(s.Min(), s.Max());
            q->setValue(s.Value());
            break;
        }
        case ControlKind::Grid: {
            // Grids are filled row by row; they are redrawn once the filling handler is done.
            QLabel* caption = view.captions[&control];
            caption->setText(FromCp1252(static_cast<Grid&>(control).Caption()));
            QFont bold = view.window->font();
            bold.setBold(true);
            caption->setFont(bold);
            view.dirty_grids.insert(&control);
            if (!view.flush_posted) {
                view.flush_posted = true;
                const Form* form = &control.form();
                QTimer::singleShot(0, this, [this, form] {
                    auto it = views_.find(form);
                    if (it == views_.end()) return;
                    View& v = *it->second;
                    v.flush_posted = false;
                    auto grids = std::move(v.dirty_grids);
                    v.dirty_grids.clear();
                    ++syncing_;
                    for (Control* g : grids) {
                        auto& grid = static_cast<Grid&>(*g);
                        auto* t = v.focus_widgets.count(g) ? static_cast<QTableWidget*>(v.focus_widgets[g]) : nullptr;
                        if (!t) continue;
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
                            f.setPointSizeF(grid.FontSize() * v.scale * 0.6);
                            t->setFont(f);
                        }
                        t->resizeColumnsToContents();
                        t->horizontalHeader()->setStretchLastSection(true);
                        if (grid.Row() >= 0) t->setCurrentCell(grid.Row(), std::max(0, grid.Col()));
                        else t->setCurrentCell(-1, -1);
                    }
                    --syncing_;
                });
            }
            break;
        }
        case ControlKind::Calendar: {
            auto& mc = static_cast<MonthCalendar&>(control);
            auto* q = static_cast<QCalendarWidget*>(w);
            QDate d(mc.Year(), mc.Month(), mc.Day());
            q->setSelectedDate(d);
            q->setCurrentPage(mc.Year(), mc.Month());
            break;
        }
        case ControlKind::Custom: {
            auto it = CustomWidgets().find(control.CustomKind());
            if (it != CustomWidgets().end() && it->second.sync) it->second.sync(control, w);
            break;
        }
        case ControlKind::Timer:
            break;
    }
    --syncing_;
}

void QtBackend::SyncFocus() {
    Control* c = app_.FocusedControl();
    if (!c) return;
    QWidget* fw = FocusWidgetOf(*c);
    if (!fw || QApplication::focusWidget() == fw || fw->isAncestorOf(QApplication::focusWidget())) return;
    ++syncing_;
    fw->setFocus(Qt::OtherFocusReason);
    --syncing_;
}

void QtBackend::ScaleFonts(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end() || !it->second->window) return;
    View& view = *it->second;
    QSize size = view.window->size();
    // The screens were drawn for 640 x 480 and grew with the screen.
    double scale = std::clamp(std::min(size.width() / 640.0, size.height() / 480.0), 1.0, 3.0);
    if (std::abs(scale - view.scale) < 0.01) return;
    view.scale = scale;
    QFont f = view.window->font();
    f.setPointSizeF((form.Font().size > 0 ? form.Font().size : 8.25) * scale);
    view.window->setFont(f);
    for (Control* c : form.controls()) Sync(*c);
}

// ---- FormsBackend

void QtBackend::FormShown(Form& form) {
    if (!views_.count(&form)) Build(form);
    QWidget* w = WindowOf(form);
    if (form.Maximized()) {
        w->showMaximized();
    } else {
        w->adjustSize();
        if (form.Centered()) {
            QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            w->move(screen.center() - w->rect().center());
        }
        w->show();
    }
    ScaleFonts(form);
}

void QtBackend::FormHidden(Form& form) {
    if (QWidget* w = WindowOf(form)) w->hide();
}

void QtBackend::FormUnloaded(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    std::unique_ptr<View> view = std::move(it->second);
    views_.erase(it);
    for (auto o = owner_.begin(); o != owner_.end();) {
        if (&o->second->form() == &form) o = owner_.erase(o);
        else ++o;
    }
    for (auto& [c, t] : view->timers) t->stop();
    if (view->window) {
        view->window->hide();
        view->window->deleteLater();  // the handler that unloaded it may run inside its widgets
    }
}

void QtBackend::FormChanged(Form& form) {
    if (QWidget* w = WindowOf(form)) w->setWindowTitle(FromCp1252(form.Caption()));
}

void QtBackend::ControlChanged(Control& control) { Sync(control); }

void QtBackend::FocusChanged(Control* control) {
    if (!control) return;
    SyncFocus();
}

void QtBackend::ActiveFormChanged(Form* form) {
    if (!form) return;
    if (QWidget* w = WindowOf(*form)) {
        w->raise();
        w->activateWindow();
    }
}

void QtBackend::ProcessEvents() { QCoreApplication::processEvents(); }

void QtBackend::MousePointerChanged(MousePointer pointer) {
    if (pointer == MousePointer::Hourglass && !pointer_busy_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pointer_busy_ = true;
    } else if (pointer == MousePointer::Default && pointer_busy_) {
        QApplication::restoreOverrideCursor();
        pointer_busy_ = false;
    }
}

void QtBackend::AllFormsUnloaded() {
    if (quit_when_finished_) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// ---- widgets to the model

bool QtBackend::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::KeyPress && type != QEvent::MouseButtonPress) return false;
    auto it = owner_.find(watched);
    if (it == owner_.end()) {
        if (type == QEvent::MouseButtonPress) {
            // A click on another form's window makes it the active form.
            for (auto& [form, view] : views_) {
                if (view->window == watched && app_.ActiveForm() != form) {
                    Form* f = view->form;
                    Guard([&] { app_.UserActivate(*f); });
                }
            }
        }
        return false;
    }
    Control& c = *it->second;
    if (type == QEvent::MouseButtonPress) {
        if (!c.Focusable() && app_.ActiveForm() != &c.form()) Guard([&] { app_.UserActivate(c.form()); });
        return false;
    }
    if (type == QEvent::FocusIn) {
        // Only a click moves the focus by the user's hand; every other focus change comes from
        // the model or from the window system and is put back to the model's focus.
        auto* fe = static_cast<QFocusEvent*>(event);
        if (syncing_) return false;
        if (fe->reason() == Qt::MouseFocusReason && c.Focusable()) {
            if (app_.FocusedControl() != &c) Guard([&] { app_.UserFocus(c, true); });
        } else {
            QTimer::singleShot(0, this, [this] { SyncFocus(); });
        }
        return false;
    }
    // A key is the focused widget's; the same event passed on to its parents is not a new key.
    if (watched != QApplication::focusWidget()) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    Qt::KeyboardModifiers mods = ke->modifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;  // accelerators, copy, paste
    if (ke->key() == Qt::Key_Tab) {
        Guard([&] { app_.UserKey(key::Tab); });
        return true;
    }
    if (ke->key() == Qt::Key_Backtab) {
        Guard([&] { app_.RunEvent([&] { app_.FocusNext(true); }); });
        return true;
    }
    int code = -1;
    switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: code = key::Enter; break;
        case Qt::Key_Escape: code = key::Esc; break;
        case Qt::Key_Backspace: code = key::Backspace; break;
        default:
            if (!ke->text().isEmpty()) {
                QChar ch = ke->text().at(0);
                if (ch.unicode() >= 0x20 && ch.unicode() != 0x7f) code = static_cast<unsigned char>(ToCp1252Char(ch));
            }
    }
    if (code < 0) return false;  // cursor keys, Delete, Home, End: the widget's own
    bool model_types = false;
    switch (c.kind()) {
        case ControlKind::TextBox:
        case ControlKind::EditBox:
        case ControlKind::CurrencyBox:
        case ControlKind::DateBox: {
            model_types = true;
            if (auto* e = qobject_cast<QLineEdit*>(watched)) {
                auto& box = static_cast<TextBox&>(c);
                if (e->hasSelectedText()) box.SetSelection(e->selectionStart(), static_cast<int>(e->selectedText().size()));
                else box.SetSelection(e->cursorPosition(), 0);
            }
            break;
        }
        case ControlKind::Grid:
        case ControlKind::Button:
        case ControlKind::OptionButton: model_types = true; break;
        default: break;
    }
    int left = 0;
    Guard([&] { left = app_.UserKey(code); });
    if (model_types || left == 0) return true;
    return false;  // a combo, spinner or calendar handles the key its KeyPress left standing
}

}  // namespace corvane
