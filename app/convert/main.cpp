// convert: turns designers' workbooks into the XML table files, printing each table as it is written.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/converter/DataParser.h"

namespace {

int Usage(std::ostream& out, int code) {
    out << "usage: convert -o OUTPUT_FOLDER WORKBOOK.xlsx|WORKBOOK.xls...\n"
           "Writes OUTPUT_FOLDER/<sheet>.xml for every table sheet of each workbook.\n";
    return code;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path output;
    std::vector<std::filesystem::path> workbooks;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") return Usage(std::cout, 0);
        if (arg == "-o" || arg == "--out") {
            if (i + 1 >= argc) return Usage(std::cerr, 2);
            output = argv[++i];
        } else if (arg.starts_with('-') && arg.size() > 1) {
            std::cerr << "convert: unknown option " << arg << "\n";
            return Usage(std::cerr, 2);
        } else {
            workbooks.emplace_back(arg);
        }
    }
    if (output.empty() || workbooks.empty()) return Usage(std::cerr, 2);

    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    if (ec) {
        std::cerr << "convert: cannot make the output folder " << output.string() << ": " << ec.message() << "\n";
        return 1;
    }
    for (const auto& workbook : workbooks) {
        XmlConverter::DataParser parser(output);
        parser.AddAppendText([](const std::string& text) { std::cout << text << "\n"; });
        // No folder window on the command line: the paths printed are the result.
        parser.SetOpenFolderHook([](const std::filesystem::path&) {});
        try {
            parser.Open(workbook);
            parser.DataParse();
            parser.ConvertXml();
        } catch (const XmlConverter::DataParserError& error) {
            // Most reasons name the workbook already; the others get it in front.
            const std::string reason = error.what();
            std::cerr << "convert: " << (reason.find(workbook.string()) == std::string::npos ? workbook.string() + ": " : "")
                      << reason << "\n";
            return 1;
        }
    }
    return 0;
}
