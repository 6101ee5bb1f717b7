#pragma once

#include "core/Prompter.h"

#include <memory>

namespace legacy {

// The converter's own prompter: real message boxes when the program that loaded
// the library runs a widget application, otherwise lines on the error stream.
// The converter only tells; questions answer No.
std::unique_ptr<core::Prompter> makeLibraryPrompter();

} // namespace legacy
