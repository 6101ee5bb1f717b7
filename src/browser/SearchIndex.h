#pragma once

// The word indexes and the listing index belong to the engine layer; the
// browser, which decides when they are made and how a search uses them, knows
// them by these names.
#include "store/SearchIndex.h"

namespace browser {

using store::countIndexMatches;
using store::dropSearchIndex;
using store::engineLowerIsAscii;
using store::ensureListingIndex;
using store::ensureSearchIndex;
using store::hasSearchIndex;
using store::IndexProgress;
using store::kSearchFields;
using store::listingIndexOrder;
using store::searchColumn;
using store::SearchField;
using store::SearchIndexFeed;
using store::searchIndexTable;

} // namespace browser
