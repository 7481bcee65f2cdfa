// Writes the workbook templates that come with the product into the program
// folder: the template buyer document (invoice_template.xlsx), the cash
// receipt (Kvitto_utan_kopareNr.xlsx), the small receipt
// (Kvitto_utan_kopareNr_small.xlsx) and the customer-number sheet
// (CustomerNo.xlsx). The house edits its copies with LibreOffice Calc, so a
// template that is there already is never touched.
//
// The programs fill fixed cells of each (see documents/TemplateDocuments.h);
// everything else here is the house's own layout: captions, sums and text
// lines. The lines that only the house can write (its name, address,
// organisation number, terms and accounts) stand as placeholders in square
// brackets, for the house to replace; no template names a firm of its own.
// The sums use only what the programs write.

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

const char *const kHouseName = "[Husets namn]";
const char *const kHouseDetails = "[Husets adress, telefon och organisationsnummer]";
const char *const kHouseTerms = "[Husets betalningsvillkor och övriga upplysningar]";

struct Book
{
    lxw_workbook *wb;
    lxw_worksheet *ws;
    lxw_format *format(const std::function<void(lxw_format *)> &set)
    {
        lxw_format *f = workbook_add_format(wb);
        format_set_font_name(f, "Liberation Sans");
        format_set_font_size(f, 10);
        set(f);
        return f;
    }
};

bool Write(const std::filesystem::path &folder, const char *name, const std::function<void(Book &)> &layout)
{
    const std::filesystem::path target = folder / name;
    if (std::filesystem::exists(target))
        return true;
    const std::string temporary = (folder / (std::string(".") + name + ".new")).string();
    lxw_workbook *wb = workbook_new(temporary.c_str());
    if (!wb)
        return false;
    Book book{wb, workbook_add_worksheet(wb, "Blad1")};
    layout(book);
    if (workbook_close(wb) != LXW_NO_ERROR)
        return false;
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    return !error;
}

void InvoiceTemplate(Book &b)
{
    lxw_worksheet *ws = b.ws;
    lxw_format *plain = b.format([](lxw_format *) {});
    lxw_format *house = b.format([](lxw_format *f) { format_set_bold(f); format_set_font_size(f, 14); });
    lxw_format *title = b.format([](lxw_format *f) { format_set_bold(f); format_set_font_size(f, 14); format_set_align(f, LXW_ALIGN_RIGHT); });
    lxw_format *small = b.format([](lxw_format *f) { format_set_font_size(f, 8); });
    lxw_format *buyer = b.format([](lxw_format *f) { format_set_bold(f); });
    lxw_format *label = b.format([](lxw_format *f) { format_set_align(f, LXW_ALIGN_RIGHT); });
    lxw_format *date = b.format([](lxw_format *f) { format_set_num_format(f, "yyyy-mm-dd"); format_set_align(f, LXW_ALIGN_LEFT); });
    lxw_format *numbers = b.format([](lxw_format *f) { format_set_bold(f); });
    lxw_format *heading = b.format([](lxw_format *f) {
        format_set_bold(f); format_set_bg_color(f, 0xCCFFFF); format_set_bottom(f, LXW_BORDER_THIN);
    });
    lxw_format *headingRight = b.format([](lxw_format *f) {
        format_set_bold(f); format_set_bg_color(f, 0xCCFFFF); format_set_bottom(f, LXW_BORDER_THIN);
        format_set_align(f, LXW_ALIGN_RIGHT);
    });
    lxw_format *objectNumber = b.format([](lxw_format *f) { format_set_num_format(f, "0.##"); format_set_align(f, LXW_ALIGN_LEFT); });
    lxw_format *amount = b.format([](lxw_format *f) { format_set_num_format(f, "#,##0"); });
    lxw_format *text = b.format([](lxw_format *f) { format_set_text_wrap(f); format_set_align(f, LXW_ALIGN_VERTICAL_TOP); });
    lxw_format *totalLabel = b.format([](lxw_format *f) { format_set_bold(f); format_set_align(f, LXW_ALIGN_RIGHT); format_set_top(f, LXW_BORDER_THIN); });
    lxw_format *total = b.format([](lxw_format *f) { format_set_bold(f); format_set_num_format(f, "#,##0"); format_set_top(f, LXW_BORDER_THIN); });

    worksheet_set_column(ws, 0, 0, 8, plain);
    worksheet_set_column(ws, 1, 1, 34, plain);
    worksheet_set_column(ws, 2, 3, 8, plain);
    worksheet_set_column(ws, 4, 4, 22, plain);
    worksheet_set_column(ws, 5, 5, 14, plain);
    worksheet_set_column(ws, 6, 7, 4, plain);

    worksheet_write_string(ws, 0, 0, kHouseName, house);
    worksheet_write_string(ws, 0, 5, "Specifikation", title);
    worksheet_write_string(ws, 1, 0, kHouseDetails, small);
    // A3 to A8: the buyer's address block, filled by the program.
    for (int row = 2; row <= 7; ++row)
        worksheet_write_blank(ws, row, 0, buyer);
    worksheet_write_string(ws, 3, 4, "Datum:", label);
    worksheet_write_blank(ws, 3, 5, date); // F4: today
    worksheet_write_string(ws, 9, 0, "Köpta objekt", numbers);
    worksheet_write_blank(ws, 9, 3, numbers); // D10: document number
    worksheet_write_blank(ws, 9, 4, numbers); // E10: customer number

    worksheet_write_string(ws, 11, 0, "Objnr", heading);
    worksheet_write_string(ws, 11, 1, "Beskrivning", heading);
    for (int col = 2; col <= 4; ++col)
        worksheet_write_blank(ws, 11, col, heading);
    worksheet_write_string(ws, 11, 5, "Klubbat belopp", headingRight);
    // Rows 13 to 26 hold the objects, row 27 stays empty: the program
    // inserts a row there for every object beyond the fourteenth, so the
    // sums over rows 13 to 27 always cover them all.
    for (int row = 12; row <= 26; ++row) {
        worksheet_set_row(ws, row, LXW_DEF_ROW_HEIGHT, nullptr);
        worksheet_write_blank(ws, row, 0, objectNumber);
        worksheet_write_blank(ws, row, 1, text);
        worksheet_write_blank(ws, row, 5, amount);
    }
    // The programs write the hammer prices alone: the house adds its fees
    // and VAT here with its own rates, if it wants them on the paper.
    worksheet_write_string(ws, 27, 4, "Summa klubbat belopp", totalLabel);
    worksheet_write_formula_num(ws, 27, 5, "=SUM(F13:F27)", total, 0);

    worksheet_write_string(ws, 29, 0, kHouseTerms, plain);
    worksheet_write_string(ws, 31, 0, kHouseDetails, small);

    worksheet_print_area(ws, 0, 0, 32, 7);
    worksheet_fit_to_pages(ws, 1, 0);
    worksheet_set_paper(ws, 9); // A4
    worksheet_set_footer(ws, "&CSida &P av &N");
}

void CashReceiptTemplate(Book &b)
{
    lxw_worksheet *ws = b.ws;
    lxw_format *plain = b.format([](lxw_format *f) { format_set_font_size(f, 8); format_set_align(f, LXW_ALIGN_VERTICAL_TOP); });
    lxw_format *house = b.format([](lxw_format *f) { format_set_bold(f); format_set_font_size(f, 10); });
    lxw_format *right = b.format([](lxw_format *f) { format_set_font_size(f, 9); format_set_align(f, LXW_ALIGN_RIGHT); });
    lxw_format *title = b.format([](lxw_format *f) { format_set_bold(f); format_set_italic(f); format_set_font_size(f, 20); });
    lxw_format *subtitle = b.format([](lxw_format *f) { format_set_font_size(f, 10); format_set_bottom(f, LXW_BORDER_THIN); });
    lxw_format *line = b.format([](lxw_format *f) { format_set_bottom(f, LXW_BORDER_THIN); });
    lxw_format *heading = b.format([](lxw_format *f) {
        format_set_bold(f); format_set_font_size(f, 8); format_set_bg_color(f, 0xCCFFFF); format_set_text_wrap(f);
        format_set_align(f, LXW_ALIGN_CENTER); format_set_align(f, LXW_ALIGN_VERTICAL_TOP); format_set_border(f, LXW_BORDER_THIN);
    });
    lxw_format *objectNumber = b.format([](lxw_format *f) { format_set_font_size(f, 8); format_set_num_format(f, "0.##"); format_set_align(f, LXW_ALIGN_LEFT); format_set_align(f, LXW_ALIGN_VERTICAL_TOP); });
    lxw_format *text = b.format([](lxw_format *f) { format_set_font_size(f, 8); format_set_text_wrap(f); format_set_align(f, LXW_ALIGN_VERTICAL_TOP); });
    lxw_format *amount = b.format([](lxw_format *f) { format_set_font_size(f, 8); format_set_num_format(f, "#,##0"); format_set_align(f, LXW_ALIGN_VERTICAL_TOP); });
    lxw_format *totalLabel = b.format([](lxw_format *f) { format_set_bold(f); format_set_font_size(f, 9); format_set_align(f, LXW_ALIGN_RIGHT); format_set_top(f, LXW_BORDER_THIN); });
    lxw_format *total = b.format([](lxw_format *f) { format_set_bold(f); format_set_font_size(f, 9); format_set_num_format(f, "#,##0"); format_set_top(f, LXW_BORDER_THIN); });
    lxw_format *texts = b.format([](lxw_format *f) { format_set_font_size(f, 10); });

    const double widths[] = {6, 22, 10, 10.5, 10, 10, 10, 12};
    for (int col = 0; col < 8; ++col)
        worksheet_set_column(ws, col, col, widths[col], plain);
    worksheet_write_string(ws, 0, 0, kHouseName, house);
    for (int row = 1; row <= 6; ++row)
        worksheet_write_blank(ws, row, 0, house); // A2 to A6: the house's address, filled by the program
    worksheet_write_blank(ws, 0, 7, right); // H1: date
    worksheet_write_blank(ws, 1, 7, right); // H2: receipt number
    worksheet_set_row(ws, 8, 26, nullptr);
    worksheet_write_string(ws, 8, 0, "KVITTO", title);
    worksheet_write_string(ws, 9, 0, "Kontant köp", subtitle);
    for (int col = 1; col < 8; ++col)
        worksheet_write_blank(ws, 9, col, line);

    worksheet_set_row(ws, 12, 34, nullptr);
    const char *headings[] = {"Objnr", "Beskrivning", nullptr, "Droit De Suite", nullptr, nullptr, nullptr, "Totalt"};
    for (int col = 0; col < 8; ++col) {
        if (headings[col])
            worksheet_write_string(ws, 12, col, headings[col], heading);
        else
            worksheet_write_blank(ws, 12, col, heading);
    }
    worksheet_write_blank(ws, 13, 0, objectNumber);
    worksheet_write_blank(ws, 13, 1, text);
    for (int col = 2; col < 8; ++col)
        worksheet_write_blank(ws, 13, col, amount);
    worksheet_write_string(ws, 15, 6, "Att betala", totalLabel);
    worksheet_write_formula_num(ws, 15, 7, "=H14", total, 0);
    // A28 and A30 to A37: the house's receipt texts, filled by the program.
    for (int row = 27; row <= 36; ++row)
        worksheet_write_blank(ws, row, 0, texts);

    worksheet_print_area(ws, 0, 0, 37, 7);
    worksheet_fit_to_pages(ws, 1, 0);
    worksheet_set_paper(ws, 9); // A4
}

void SmallReceiptTemplate(Book &b)
{
    lxw_worksheet *ws = b.ws;
    lxw_format *plain = b.format([](lxw_format *) {});
    lxw_format *title = b.format([](lxw_format *f) { format_set_bold(f); format_set_font_size(f, 14); });
    lxw_format *caption = b.format([](lxw_format *) {});
    lxw_format *value = b.format([](lxw_format *f) { format_set_align(f, LXW_ALIGN_RIGHT); });
    lxw_format *paidCaption = b.format([](lxw_format *f) { format_set_bold(f); format_set_top(f, LXW_BORDER_THIN); });
    lxw_format *paid = b.format([](lxw_format *f) { format_set_bold(f); format_set_align(f, LXW_ALIGN_RIGHT); format_set_top(f, LXW_BORDER_THIN); });
    lxw_format *date = b.format([](lxw_format *f) { format_set_num_format(f, "yyyy-mm-dd"); format_set_align(f, LXW_ALIGN_LEFT); });
    lxw_format *address = b.format([](lxw_format *f) { format_set_font_size(f, 8); });

    worksheet_set_column(ws, 0, 0, 2, plain);
    worksheet_set_column(ws, 1, 1, 18, plain);
    worksheet_set_column(ws, 2, 2, 14, plain);
    worksheet_write_string(ws, 0, 1, kHouseName, title);
    worksheet_write_string(ws, 1, 1, "KVITTO", title);
    // B4 to B8 and B10: captions; C4 to C8 and C10: amounts; B12: date;
    // B15 to B17: the house's address. All filled by the program.
    for (int row = 3; row <= 7; ++row) {
        worksheet_write_blank(ws, row, 1, caption);
        worksheet_write_blank(ws, row, 2, value);
    }
    worksheet_write_blank(ws, 9, 1, paidCaption);
    worksheet_write_blank(ws, 9, 2, paid);
    worksheet_write_blank(ws, 11, 1, date);
    worksheet_write_string(ws, 12, 1, "Tack för ditt köp!", plain);
    for (int row = 14; row <= 16; ++row)
        worksheet_write_blank(ws, row, 1, address);
    worksheet_print_area(ws, 0, 0, 17, 2);
    worksheet_set_paper(ws, 9); // A4
}

void CustomerNumberTemplate(Book &b)
{
    lxw_worksheet *ws = b.ws;
    lxw_format *number = b.format([](lxw_format *f) {
        format_set_bold(f); format_set_font_size(f, 96); format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    });
    lxw_format *caption = b.format([](lxw_format *f) { format_set_font_size(f, 16); format_set_align(f, LXW_ALIGN_CENTER); });
    worksheet_set_column(ws, 0, 0, 80, nullptr);
    worksheet_set_row(ws, 0, 130, nullptr);
    worksheet_write_blank(ws, 0, 0, number); // A1: the customer number
    worksheet_write_string(ws, 1, 0, "Ditt kundnummer", caption);
    worksheet_write_string(ws, 2, 0, "[Husets namn och adress]", caption);
    worksheet_set_landscape(ws);
    worksheet_print_area(ws, 0, 0, 2, 0);
    worksheet_fit_to_pages(ws, 1, 1);
    // A sheet that names no paper is US Letter to the spreadsheet programs
    // as soon as it asks for anything else of the page (here landscape).
    worksheet_set_paper(ws, 9); // A4
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const bool ok = Write(folder, "invoice_template.xlsx", InvoiceTemplate) &&
                    Write(folder, "Kvitto_utan_kopareNr.xlsx", CashReceiptTemplate) &&
                    Write(folder, "Kvitto_utan_kopareNr_small.xlsx", SmallReceiptTemplate) &&
                    Write(folder, "CustomerNo.xlsx", CustomerNumberTemplate);
    if (!ok) {
        std::fprintf(stderr, "%s: a template could not be written into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
