// Where the clerk's keys go in the allocation grid: typing goes into the current cell as soon as
// the grid shows (the first row's amount), an accepted amount moves on to the next column as
// Enter does there, a key typed into a column that takes no typing is refused with a beep, and
// an amount typed on a cell made current again replaces what it shows. The same in the headless
// model and in the real windows, where the current cell is drawn apart from its row and the
// arrow keys move it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "acctpayments_fixture.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/session_drivers.h"
#include "platform/qttext/cp1252.h"

namespace corvane::testing {
namespace {

// A payment yard with the program started in the session that make_session gives; `work` runs
// on it with the session.
template <class MakeSession, class Work>
std::vector<std::string> InPaymentYard(MakeSession make_session, Work work) {
    LotPaymentYard y;
    auto session = make_session(y.app);
    AcctPayments program(y.app);
    program.Start();
    QCoreApplication::processEvents();
    ListCheckOfAccountA(session->driver(), program);
    work(*session, program);
    return y.app.log().lines();
}

// The keys of the test above, with what the grid holds after each; `shown` reads a cell as the
// clerk sees it.
template <class Session>
void TypeIntoTheGrid(Session& s, AcctPayments& p, const std::function<std::string(int, int)>& shown) {
    Driver& d = s.driver();
    Grid& grid = p.PaymentMenuA2.SSDBGrid1;
    ASSERT_EQ(p.app.FocusedControl(), &grid);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), paycol::ToPay);
    d.Type("60");  // no click first: the grid takes the keys as it shows
    EXPECT_EQ(shown(0, paycol::ToPay), "60");
    d.Key(key::Enter);
    EXPECT_EQ(shown(0, paycol::Accepted), " 60.00");
    EXPECT_EQ(grid.Col(), paycol::ToPay + 1);  // "PAY IN FULL", as Enter moves on
    const size_t beeps = p.app.log().Only("beep ").size();
    const std::string in_full = grid.CellText(0, paycol::ToPay + 1);
    d.Type("7");
    EXPECT_EQ(p.app.log().Only("beep ").size(), beeps + 1);
    EXPECT_EQ(grid.CellText(0, paycol::ToPay + 1), in_full);
    EXPECT_EQ(shown(0, paycol::ToPay + 1), in_full);
    d.SelectCell(grid, 0, paycol::ToPay);
    d.Type("55");  // replaces the accepted " 60.00"
    EXPECT_EQ(shown(0, paycol::ToPay), "55");
    d.Key(key::Enter);
    EXPECT_EQ(shown(0, paycol::Accepted), " 55.00");
    EXPECT_EQ(p.PaymentMenuA2.sicrEdit1.Text(), " 45.00");
}

QTableWidget* TableOf(QtWindowsSession& s, Grid& grid) {
    return qobject_cast<QTableWidget*>(s.backend.FocusWidgetOf(grid));
}

TEST(AllocationKeys, TheGridTakesTypingAtOnceAndBeepsWhereItTakesNone) {
    TestQtApp();
    const auto headless = InPaymentYard([](Application& app) { return std::make_unique<HeadlessSession>(app); },
                                        [](HeadlessSession& s, AcctPayments& p) {
                                            Grid& grid = p.PaymentMenuA2.SSDBGrid1;
                                            TypeIntoTheGrid(s, p, [&](int r, int c) { return grid.CellText(r, c); });
                                        });
    const auto qt = InPaymentYard([](Application& app) { return std::make_unique<QtWindowsSession>(app); },
                                  [](QtWindowsSession& s, AcctPayments& p) {
                                      Grid& grid = p.PaymentMenuA2.SSDBGrid1;
                                      TypeIntoTheGrid(s, p, [&](int r, int c) {
                                          QCoreApplication::processEvents();
                                          QTableWidgetItem* item = TableOf(s, grid)->item(r, c);
                                          return item ? ToCp1252(item->text()) : std::string("(no item)");
                                      });
                                  });
    EXPECT_EQ(std::count(headless.begin(), headless.end(), "beep PaymentMenuA2.SSDBGrid1"), 1);
    ExpectSameLog(headless, qt);
}

TEST(AllocationKeys, TheCurrentCellIsDrawnApartFromItsRowAndTheArrowsMoveIt) {
    TestQtApp();
    InPaymentYard([](Application& app) { return std::make_unique<QtWindowsSession>(app); },
                  [](QtWindowsSession& s, AcctPayments& p) {
                      Grid& grid = p.PaymentMenuA2.SSDBGrid1;
                      QTableWidget* t = TableOf(s, grid);
                      ASSERT_NE(t, nullptr);
                      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
                      ASSERT_EQ(QApplication::focusWidget(), t);
                      EXPECT_EQ(t->currentRow(), 0);
                      EXPECT_EQ(t->currentColumn(), paycol::ToPay);
                      const QImage look = t->viewport()->grab().toImage();
                      // A point of a cell's background away from its text (texts start at the left).
                      auto at = [&](int r, int c) {
                          QRect cell = t->visualItemRect(t->item(r, c));
                          return look.pixel(cell.right() - 4, cell.center().y());
                      };
                      EXPECT_EQ(at(0, 0), at(0, paycol::Accepted));        // the row is highlighted
                      EXPECT_NE(at(0, paycol::ToPay), at(0, paycol::Accepted));  // the current cell is not
                      EXPECT_EQ(at(0, paycol::ToPay), at(1, paycol::ToPay));     // it shows as a field
                      QRect cell = t->visualItemRect(t->item(0, paycol::ToPay));
                      EXPECT_NE(look.pixel(cell.left() + 1, cell.center().y()), at(0, paycol::ToPay));  // framed

                      QTest::keyClick(t, Qt::Key_Down);
                      QCoreApplication::processEvents();
                      EXPECT_EQ(grid.Row(), 1);
                      EXPECT_EQ(grid.Col(), paycol::ToPay);
                      s.driver().Type("20");
                      EXPECT_EQ(grid.CellText(1, paycol::ToPay), "20");
                      QTest::keyClick(t, Qt::Key_Left);
                      QCoreApplication::processEvents();
                      EXPECT_EQ(grid.Col(), paycol::Accepted);
                  });
}

}  // namespace
}  // namespace corvane::testing
