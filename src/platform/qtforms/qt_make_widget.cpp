// The widget of each kind of control, made once when its form's window is built, with the
// connections that report what the user does with it to the model.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/qtforms/qt_view.h"
#include "platform/qttext/cp1252.h"

namespace corvane {
namespace {

QLabel* MakeLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// In a grid that takes typing, the current cell is drawn apart from its highlighted row: the
// field colour inside a frame of the highlight colour, so the clerk sees which column the keys
// go to. Other grids are lists of rows and draw the row alone.
class CurrentCellDelegate : public QStyledItemDelegate {
public:
    CurrentCellDelegate(const Grid& grid, QTableWidget* table) : QStyledItemDelegate(table), grid_(grid), table_(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!grid_.TakesTyping() || index != table_->currentIndex()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell(option);
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(cell.rect, cell.palette.brush(QPalette::Active, QPalette::Base));
        QStyledItemDelegate::paint(painter, cell, index);
        painter->save();
        QPen frame(cell.palette.color(QPalette::Active, QPalette::Highlight), 2);
        frame.setJoinStyle(Qt::MiterJoin);
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(cell.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

private:
    const Grid& grid_;
    QTableWidget* table_;
};

QWidget* MakeCustom(Control& control, QWidget* parent) {
    auto it = CustomWidgets().find(control.CustomKind());
    if (it == CustomWidgets().end()) {
        return new QLabel(QStringLiteral("[%1]").arg(QString::fromStdString(control.CustomKind())), parent);
    }
    return it->second.create(control, parent);
}

}  // namespace

QtBackend::Made QtBackend::MakeTextBox(TextBox& box, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    connect(e, &QLineEdit::textEdited, this, [this, e, &box](const QString& text) {
        if (syncing_) return;
        Guard([&] { box.UserEdit(ToCp1252(text), e->cursorPosition()); });
    });
    connect(e, &QLineEdit::selectionChanged, this, [this, e, &box] {
        if (syncing_ || !e->hasSelectedText()) return;
        box.UserSelect(e->selectionStart(), static_cast<int>(e->selectedText().size()));
    });
    connect(e, &QLineEdit::cursorPositionChanged, this, [this, e, &box](int, int pos) {
        if (syncing_ || e->hasSelectedText()) return;
        box.UserSelect(pos, 0);
    });
    return {e, e};
}

QtBackend::Made QtBackend::MakeButton(Button& button, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(b, &QPushButton::clicked, this, [this, &button] {
        Guard([&] {
            if (app_.FocusedControl() == &button) app_.RunEvent([&] { button.RaiseClick(); });
            else app_.UserClick(button);
        });
    });
    return {b, b};
}

QtBackend::Made QtBackend::MakeOptionButton(OptionButton& option, QWidget* parent) {
    auto* rb = new QRadioButton(parent);
    rb->setAutoExclusive(false);
    connect(rb, &QRadioButton::clicked, this, [this, &option] {
        Guard([&] { app_.UserClick(option); });
        Sync(option);
    });
    return {rb, rb};
}

QtBackend::Made QtBackend::MakeFrame(Frame& frame, View& view, QWidget* parent) {
    auto* g = new QGroupBox(parent);
    auto* inner = new QGridLayout(g);
    Place(frame, inner, view, g);
    return {g, nullptr};
}

// A 3D panel: a raised frame with its caption centred on top of its controls.
QtBackend::Made QtBackend::MakePanel(Frame& panel, View& view, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(2);
    auto* inner = new QGridLayout(f);
    auto* caption = MakeLabel(f);
    caption->setAlignment(Qt::AlignCenter);
    inner->addWidget(caption, 0, 0, 1, 8);
    view.captions[&panel] = caption;
    Place(panel, inner, view, f);
    return {f, nullptr};
}

QtBackend::Made QtBackend::MakeComboBox(ComboBox& combo, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setEditable(true);
    cb->setInsertPolicy(QComboBox::NoInsert);
    if (combo.style() == ComboBox::Style::DropDownList) cb->lineEdit()->setReadOnly(true);
    connect(cb, &QComboBox::activated, this, [this, &combo](int index) {
        Guard([&] { app_.RunEvent([&] { combo.UserChoose(index); }); });
    });
    connect(cb->lineEdit(), &QLineEdit::textEdited, this, [this, &combo](const QString& text) {
        if (!syncing_) combo.SetText(ToCp1252(text));
    });
    return {cb, cb};
}

QtBackend::Made QtBackend::MakeSpinner(Spinner& spinner, QWidget* parent) {
    auto* sb = new QSpinBox(parent);
    connect(sb, &QSpinBox::valueChanged, this, [this, &spinner](int value) {
        if (syncing_) return;
        Guard([&] { app_.RunEvent([&] { spinner.UserSetValue(value); }); });
    });
    return {sb, sb};
}

// A grid: its bold caption above a table of whole-row selection (with the current cell apart
// where the grid takes typing); the table takes the focus.
QtBackend::Made QtBackend::MakeGrid(Grid& grid, View& view, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* caption = MakeLabel(box);
    caption->setAlignment(Qt::AlignCenter);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* t = new QTableWidget(box);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setItemDelegate(new CurrentCellDelegate(grid, t));
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(caption);
    lay->addWidget(t, 1);
    view.captions[&grid] = caption;
    connect(t, &QTableWidget::currentCellChanged, this, [this, &grid](int row, int col, int, int) {
        if (syncing_) return;
        Guard([&] { app_.RunEvent([&] { grid.UserSelect(row, col); }); });
    });
    connect(t, &QTableWidget::cellDoubleClicked, this, [this, &grid](int row, int) {
        Guard([&] { app_.RunEvent([&] { grid.UserChooseRow(row); }); });
    });
    return {box, t};
}

QtBackend::Made QtBackend::MakeCalendar(MonthCalendar& calendar, QWidget* parent) {
    auto* cal = new QCalendarWidget(parent);
    cal->setNavigationBarVisible(false);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The highlighted day is the calendar's day however it got there: the arrow keys move it
    // without a click, and OK (or Enter) then takes the day the clerk sees.
    connect(cal, &QCalendarWidget::selectionChanged, this, [this, cal, &calendar] {
        if (syncing_) return;
        const QDate d = cal->selectedDate();
        Guard([&] { app_.RunEvent([&] { calendar.UserMoveDay(d.year(), d.month(), d.day()); }); });
    });
    connect(cal, &QCalendarWidget::clicked, this, [this, &calendar](QDate d) {
        Guard([&] { app_.RunEvent([&] { calendar.UserClickDay(d.year(), d.month(), d.day()); }); });
    });
    connect(cal, &QCalendarWidget::currentPageChanged, this, [this, cal, &calendar](int y, int m) {
        if (syncing_) return;
        // An arrow past the month's end turns the page before it reports the new day: the
        // calendar takes that day, not the old day number in the new month.
        const QDate d = cal->selectedDate();
        Guard([&] {
            app_.RunEvent([&] {
                if (d.year() == y && d.month() == m) calendar.UserMoveDay(y, m, d.day());
                else calendar.UserShowMonth(y, m);
            });
        });
    });
    return {cal, cal};
}

QWidget* QtBackend::MakeWidget(Control& control, View& view, QWidget* parent) {
    Made made;
    switch (control.kind()) {
        case ControlKind::Label: made.widget = MakeLabel(parent); break;
        case ControlKind::TextBox:
        case ControlKind::EditBox:
        case ControlKind::CurrencyBox:
        case ControlKind::DateBox: made = MakeTextBox(static_cast<TextBox&>(control), parent); break;
        case ControlKind::Button: made = MakeButton(static_cast<Button&>(control), parent); break;
        case ControlKind::OptionButton: made = MakeOptionButton(static_cast<OptionButton&>(control), parent); break;
        case ControlKind::Frame:
        case ControlKind::OptionList: made = MakeFrame(static_cast<Frame&>(control), view, parent); break;
        case ControlKind::Panel: made = MakePanel(static_cast<Frame&>(control), view, parent); break;
        case ControlKind::ComboBox: made = MakeComboBox(static_cast<ComboBox&>(control), parent); break;
        case ControlKind::Spinner: made = MakeSpinner(static_cast<Spinner&>(control), parent); break;
        case ControlKind::Grid: made = MakeGrid(static_cast<Grid&>(control), view, parent); break;
        case ControlKind::Calendar: made = MakeCalendar(static_cast<MonthCalendar&>(control), parent); break;
        case ControlKind::Timer: return nullptr;
        case ControlKind::Custom:
            made.widget = MakeCustom(control, parent);
            // A registered widget takes the focus itself; the placeholder of an unknown kind none.
            if (CustomWidgets().count(control.CustomKind()) && control.Focusable()) made.focus = made.widget;
            break;
    }
    made.widget->setObjectName(QString::fromStdString(control.name()));
    view.widgets[&control] = made.widget;
    if (made.focus && control.Focusable()) view.focus_widgets[&control] = made.focus;
    Watch(made.widget, control);
    return made.widget;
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

}  // namespace corvane
