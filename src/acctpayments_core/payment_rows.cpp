/*
 * Joins a payment grid row's ten columns into one line with kPaymentGridSeparator and splits such
 * a line back. The order is fixed by the two column arrays, which must list the fields alike.
 */
#include "acctpayments_core/payment_selection.h"

namespace corvane {

std::string PaymentRowText(const PaymentRow& row) {
    const std::string* columns[] = {&row.lot_id, &row.description, &row.previous_balance, &row.accepted,
                                    &row.to_pay, &row.open_balance, &row.record, &row.type, &row.link, &row.row};
    std::string text;
    for (const std::string* column : columns) {
        // Every column but the first gets a separator in front, so ten columns give nine
        // separators.
        if (column != columns[0]) text += kPaymentGridSeparator;
        text += *column;
    }
    return text;
}

PaymentRow PaymentRowFromText(const std::string& text) {
    PaymentRow row;
    std::string* columns[] = {&row.lot_id, &row.description, &row.previous_balance, &row.accepted,
                              &row.to_pay, &row.open_balance, &row.record, &row.type, &row.link, &row.row};
    size_t start = 0;
    for (std::string* column : columns) {
        // Once the last field is taken, start is set past the end and the loop stops. A line with
        // three fields fills only lot_id, description and previous_balance, and the others stay
        // empty; a trailing separator gives an empty next column.
        if (start > text.size()) break;
        const size_t end = text.find(kPaymentGridSeparator, start);
        *column = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() + 1 : end + 1;
    }
    return row;
}

}  // namespace corvane
