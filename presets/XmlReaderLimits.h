#pragma once

namespace orl::presets
{
// Limits of the suite's XML reader. The suite's own files hold a few dozen elements, fewer
// than a hundred distinct names and a nesting depth of three or four (a state blob, or a
// preset with its extra state and embedded resources); these sit orders of magnitude above
// that and keep a crafted file from taking the reader's time or memory.

/** Deepest element nesting; the tree walks that follow recurse once per level. */
constexpr int maxXmlElementDepth = 256;
/** Elements in one document, text elements included. */
constexpr int maxXmlElements = 100000;
/** Attributes in one document. */
constexpr int maxXmlAttributes = 100000;
/** Distinct element and attribute names in one document: every name becomes an entry in
    the dependency's global string pool, whose insertion is linear in its size. It also
    bounds the attributes of one element, which the dependency stores as a list. */
constexpr int maxXmlDistinctNames = 1024;
} // namespace orl::presets
