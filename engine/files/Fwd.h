// Forward declarations of the files module.
#pragma once

namespace engine {
struct ZipLimits;
struct ZipEntry;
class ZipEntryStream;
class ZipReader;
enum class WorkbookFormat;
struct WorkbookLimits;
struct WorkbookSheet;
struct Workbook;
class XmlWriter;
} // namespace engine
