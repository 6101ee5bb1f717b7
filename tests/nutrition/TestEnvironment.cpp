#include "NutritionFixture.h"

// Every test program of this folder keeps its settings in a temporary folder.
namespace {
[[maybe_unused]] const ::testing::Environment* const kSettings =
    ::testing::AddGlobalTestEnvironment(new nutrition::testing::SettingsEnvironment);
}
