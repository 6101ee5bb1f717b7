#pragma once

namespace core {

// Twips (1/1440 inch), the measure of stored window places and column widths,
// to pixels at 96 dots per inch (15 twips a pixel), and back.
constexpr int twipsToPixels(int twips)
{
    return twips / 15;
}
constexpr int pixelsToTwips(int pixels)
{
    return pixels * 15;
}

} // namespace core
