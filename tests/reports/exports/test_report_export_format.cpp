// Which device and extension a format text gives a report written to a file.
#include "tests/support/omNamedRows.h"

#include "reports/exports/ReportExportFormat.h"

#include <gtest/gtest.h>

namespace omtest {
namespace {

// Feeds format texts such as "Excel (.xlsx)" to ReportExportFormatOf and checks the device and
// file extension it returns. Each row is one case and runs as a test of its own, with no state
// shared between them.
struct FormatRow {
    const char *name;
    const char *format;
    const char *device;
    const char *extension;
};

class ExportFormats : public ::testing::TestWithParam<FormatRow> {};

TEST_P(ExportFormats, TheFirstExtensionNamedChoosesDeviceAndExtension)
{
    const ReportExportFormat f = ReportExportFormatOf(QString::fromUtf8(GetParam().format));
    EXPECT_EQ(f.device, QLatin1String(GetParam().device));
    EXPECT_EQ(f.extension, QLatin1String(GetParam().extension));
}

// Where a text names two extensions, a fixed ranking decides and not their place in the text:
// "(.jpg) or (.xlsx)" gives the workbook, "(.docx) or (.rtf)" gives RTF. Since ".xlsx" contains
// ".xls" and ".docx" contains ".doc", the longer one must win when it is there. A text with no
// known extension falls back to PDF, as "Plain Text (.txt)" does.
INSTANTIATE_TEST_SUITE_P(Report, ExportFormats,
                         ::testing::Values(FormatRow{"pdf", "Adobe (.pdf)", "PDF", ".pdf"},
                                           FormatRow{"metafile", "Windows Metafile (.wmf)", "MetaFile", ".wmf"},
                                           FormatRow{"workbook", "Excel (.xlsx)", "XLSReport", ".xlsx"},
                                           FormatRow{"older workbook", "Excel 97 (.xls)", "XLSReport", ".xls"},
                                           FormatRow{"jpg", "Picture (.jpg)", "JPEG", ".jpg"},
                                           FormatRow{"jpeg", "Picture (.jpeg)", "JPEG", ".jpeg"},
                                           FormatRow{"rtf", "Rich Text (.rtf)", "RTF", ".rtf"},
                                           FormatRow{"docx", "Word (.docx)", "DOC", ".docx"},
                                           FormatRow{"doc", "Word 97 (.doc)", "DOC", ".doc"},
                                           FormatRow{"nothing named", "Plain Text (.txt)", "PDF", ".pdf"},
                                           FormatRow{"workbook before picture", "(.jpg) or (.xlsx)", "XLSReport",
                                                     ".xlsx"},
                                           FormatRow{"rtf before docx", "(.docx) or (.rtf)", "RTF", ".rtf"},
                                           FormatRow{"case counts", "Adobe (.PDF) (.DOC)", "PDF", ".pdf"}),
                         RowName());

}  // namespace
}  // namespace omtest
