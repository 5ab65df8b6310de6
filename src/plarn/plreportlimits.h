// Bounds on what one report stream may make the viewer hold. Each is far
// above what a report engine writes; going past one ends that report with
// its reason, and the viewer reads other reports on.
#pragma once

#include <QtGlobal>

namespace PLReportLimits {

// One token from its first byte: a text, an attribute value, a comment, a
// processing instruction, a document type or a tag. Base64 images in
// attribute values are the longest a report holds.
constexpr qint64 MaxTokenBytes = 64 * 1024 * 1024;
// An element's, attribute's or instruction's name.
constexpr int MaxNameBytes = 64 * 1024;
// A value the library reads as text (an id, a title, a font's family, an
// instruction's attributes); the tokenizer keeps no more of a token that
// crosses its buffers.
constexpr qint64 MaxTextBytes = 1024 * 1024;
// The plain stream copied to the spool file, inflated when compressed.
constexpr qint64 MaxSpooledBytes = qint64(1024) * 1024 * 1024;
// Pages of one report.
constexpr int MaxPages = 250000;
// What the index of one report may take: its pages, ids, fonts with their
// glyph tables, images, page numbers and the instructions it passed on.
constexpr qint64 MaxIndexBytes = 128 * 1024 * 1024;

} // namespace PLReportLimits
