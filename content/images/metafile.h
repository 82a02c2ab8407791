// Windows metafiles (placeable WMF and EMF) as pictures: their record structure is checked here,
// then they are converted to SVG (libwmf for WMF, libemf2svg for EMF), which the drawing layer
// draws (platform/gfx/svg.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class MetafileKind { kNone, kWmf, kEmf };

// The kind of metafile the bytes hold, by signature: a placeable WMF (key 0x9AC6CDD7) or an EMF
// (header record with the " EMF" signature). kNone for anything else.
MetafileKind DetectMetafile(std::span<const std::uint8_t> bytes);

// Checks that every record of the metafile, and every offset and count its header gives, lies
// inside the data, and reads the picture's frame size in hundredths of a millimetre. False for a
// damaged metafile.
bool MetafileFrameSize(std::span<const std::uint8_t> bytes, int& hmWidth, int& hmHeight);

// Converts a checked metafile to an SVG document. False when the library refuses it.
bool MetafileToSvg(std::span<const std::uint8_t> bytes, std::string& svg);

// Whether `path` names a metafile by its extension (".wmf" or ".emf", any case).
bool HasMetafileExtension(const std::string& path);

// Tells the author, in the one message every import of a metafile gives, that the metafile at
// `path` (internal path) cannot be drawn: it is damaged or of a form the converters refuse.
void ReportUndrawableMetafile(const std::string& path);
