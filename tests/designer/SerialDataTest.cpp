// The data rows of "Seriendruck" and the names of the files they give.
#include "designer/DataTable.h"
#include "designer/SerialFields.h"

#include <gtest/gtest.h>

using designer::DataMessage;
using designer::DataTable;

namespace {

// One CSV input with its expected fields and rows, or, when error is set, the expected message
// text and arguments.
struct CsvCase {
    const char* name;
    QByteArray bytes;
    QStringList fields;
    std::vector<QStringList> rows;
    // A null error means the read must succeed.
    const char16_t* error = nullptr;
    QStringList args = {};
};

} // namespace

TEST(DataTableTest, ReadsTheCasesSpreadsheetsWriteAndRefusesBrokenOnes)
{
    namespace E = designer::DataError;
    const CsvCase cases[] = {
        {"plain", "name,serial\nAnna,1\nBen,2\n", {"name", "serial"}, {{"Anna", "1"}, {"Ben", "2"}}},
        {"bom crlf no final break", "\xEF\xBB\xBFname,serial\r\nAnna,1\r\nBen,2", {"name", "serial"},
         {{"Anna", "1"}, {"Ben", "2"}}},
        {"quotes, separators and breaks inside", "name,note\n\"Müller, Jürgen\",\"sagt \"\"hallo\"\"\nzweimal\"\n",
         {"name", "note"}, {{"Müller, Jürgen", "sagt \"hallo\"\nzweimal"}}},
        {"semicolons (German spreadsheets)", "Name;Nummer\n\"A;B\";7\n", {"Name", "Nummer"}, {{"A;B", "7"}}},
        {"tabs, header trimmed", " a \tb\n1\t2\n", {"a", "b"}, {{"1", "2"}}},
        {"blank lines skipped, empty values kept", "a,b\n\n,x\n\r\n", {"a", "b"}, {{"", "x"}}},
        {"one field", "serial\n1\n2\n", {"serial"}, {{"1"}, {"2"}}},
        {"Windows-1252 when not UTF-8", "name\nM\xFCller\n", {"name"}, {{"Müller"}}},
        {"CR line ends", "a,b\r1,2\r", {"a", "b"}, {{"1", "2"}}},
        {"empty", "", {}, {}, E::kNoHeader},
        {"only a BOM and blank lines", "\xEF\xBB\xBF\n\n", {}, {}, E::kNoHeader},
        {"header only", "name,serial\n", {}, {}, E::kNoRows},
        {"missing column", "name,serial\nAnna,1\n\nBen\n", {}, {}, E::kCellCount, {"4", "1", "2"}},
        {"extra column", "name\nAnna,1\n", {}, {}, E::kCellCount, {"2", "2", "1"}},
        {"missing column after a break in quotes", "a,b\n\"x\ny\",1\n2\n", {}, {}, E::kCellCount, {"4", "1", "2"}},
        {"unclosed quote", "a,b\n1,2\n\"3,4\n", {}, {}, E::kOpenQuote, {"3"}},
        {"field named twice", "a,b,a\n1,2,3\n", {}, {}, E::kDuplicateField, {"a"}},
    };
    // The loop checks the read's result, and for failing cases also the message and the untouched
    // table.
    for (const CsvCase& c : cases) {
        DataTable table;
        // A failing read must leave this marker untouched, so nothing is half filled.
        table.fields = QStringList{"untouched"};
        DataMessage error;
        // Returns whether the bytes form a table; the message is filled only through the pointer,
        // which may be null.
        const bool ok = designer::readDataTable(c.bytes, table, &error);
        if (c.error) {
            EXPECT_FALSE(ok) << c.name;
            // The message text is compared with the error constant itself, and its arguments
            // separately.
            EXPECT_EQ(error.text, QString::fromUtf16(c.error)) << c.name;
            EXPECT_EQ(error.args, c.args) << c.name;
            EXPECT_EQ(table.fields, QStringList{"untouched"}) << c.name;
        } else {
            ASSERT_TRUE(ok) << c.name << ": " << error.text.toStdString();
            EXPECT_EQ(table.fields, c.fields) << c.name;
            EXPECT_EQ(table.rows, c.rows) << c.name;
        }
    }
}

TEST(DataTableTest, AHundredThousandRowsAreRead)
{
    QByteArray bytes = "name,serial\n";
    for (int i = 0; i < 100000; ++i)
        bytes += "\"Name " + QByteArray::number(i) + "\"," + QByteArray::number(i) + "\r\n";
    DataTable table;
    ASSERT_TRUE(designer::readDataTable(bytes, table, nullptr));
    ASSERT_EQ(table.rows.size(), 100000u);
    EXPECT_EQ(table.rows.back(), (QStringList{"Name 99999", "99999"}));
    EXPECT_EQ(table.rowLines.back(), 100001);
}

TEST(FieldTemplateTest, FillsKnownFieldsAndNamesTheFirstUnknownOne)
{
    const QStringList fields{"name", "serial"};
    const QStringList row{"Anna", "0042"};
    struct Case {
        const char* text;
        const char* filled; // nullptr: refused
        const char* missing = "";
    };
    // Only a brace pair naming a known field is replaced, and case matters. Empty or unclosed
    // braces stay as text, and in "{a{name}}" only the inner pair is a field.
    const Case cases[] = {
        {"Nr. {serial} – {name}", "Nr. 0042 – Anna"},
        {"{name}{name}", "AnnaAnna"},
        {"kein Feld", "kein Feld"},
        {"{} und { offen", "{} und { offen"},
        {"{a{name}}", "{aAnna}"},
        {"{Name}", nullptr, "Name"},
        {"{serial} {nummer}", nullptr, "nummer"},
    };
    for (const Case& c : cases) {
        designer::FieldTemplate t;
        QString missing;
        // parse reports the first unknown field name through the pointer and fails.
        const bool ok = t.parse(QString::fromUtf8(c.text), fields, &missing);
        EXPECT_EQ(ok, c.filled != nullptr) << c.text;
        if (ok)
            EXPECT_EQ(t.fill(row), QString::fromUtf8(c.filled)) << c.text;
        else
            EXPECT_EQ(missing, QString::fromUtf8(c.missing)) << c.text;
    }
}

TEST(SafeFileNameTest, NoValueLeadsOutOfTheFolder)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"0042", "0042.dxf"},
        {"0042.dxf", "0042.dxf"},
        {"0042.DXF", "0042.DXF"},
        {"../../etc/passwd", "____etc_passwd.dxf"},
        {"..", "_.dxf"},
        {".", "_.dxf"},
        {"", "_.dxf"},
        {".dxf", "_.dxf"},
        {"/abs/path", "_abs_path.dxf"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.dxf"},
        {"zeile\nzwei\ttab\x01", "zeile_zwei_tab_.dxf"},
        {"trailing. . ", "trailing.dxf"},
        {"Müller Jürgen", "Müller Jürgen.dxf"},
        {"a\u202Egnp.exe", "a_gnp.exe.dxf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designer::safeFileName(QString::fromUtf8(c.name), ".dxf"), QString::fromUtf8(c.safe)) << c.name;
    // 500 characters are cut to at most 255 UTF-8 bytes while keeping the extension.
    const QString longName = designer::safeFileName(QString(500, u'x'), ".nc");
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(".nc"));
}
