#pragma once

// How the copy batch's refusals and notices reach the user: the main window's
// copy commands and the command line's copy tell them alike.

#include "store/RecipeCopy.h"

namespace core {
class Prompter;
}

namespace browser {

// Tells why a batch could not start; None tells nothing.
void tellCopyRefusal(core::Prompter& prompter, store::CopyRefusal refusal);

// Notices of a batch, each shown by the prompter as it arises.
store::CopyNotices copyNoticesTo(core::Prompter& prompter);

} // namespace browser
