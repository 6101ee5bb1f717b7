/*
 * Hands the fuzzer's bytes to readAllRecipes as a MasterCook file.
 */
#include "ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readAllRecipes(data, size, exchange::ImportKind::MasterCook);
    return 0;
}
