#pragma once

// The water's brush: the texels of an oval with semi-axes (w, h) round a centre texel, one
// span of columns per row. Texel (cx + dx, cy + dy) is brushed when dx²/w² + dy²/h² ≤ 1 in
// single precision (each square and each denominator a float, the two quotients added), so a
// zero semi-axis (0/0 is not a number) brushes nothing and a negative one nothing either.
// For a fixed row the sum only grows with |dx|, so each row is the columns -m..m round the
// centre. The half-widths are worked out once per pair of semi-axes and kept.
// Owned by value by its user; not shared between threads.

#include <vector>

namespace jetwash
{

class OvalBrush
{
public:
    // Keeps the table when the pair is the one it was made for; otherwise rebuilds it.
    // Cost of a rebuild: a binary search over 0..w per row (up to kTableRows rows).
    void Set(int _width, int _height);

    // Brushes nothing (a semi-axis at or below 0).
    bool empty() const { return width <= 0 || height <= 0; }
    int semiWidth() const { return width; }
    int semiHeight() const { return height; }
    // Row dy of the oval (|dy| ≤ semiHeight(), not empty()) holds the columns -m..m; m ≤ semiWidth().
    int HalfWidth(int _dy) const;

    // The literal per-texel test, for checking the table against.
    static bool Covers(int _width, int _height, int _dx, int _dy);

    // Rows kept in the table; farther rows (only a semi-axis far bigger than any mask reaches
    // them) are worked out when asked.
    static constexpr int kTableRows = 32768;

private:
    static int Solve(int _width, int _height, int _dy);

    int width = 0;
    int height = 0;
    bool made = false;
    std::vector<int> halfWidths; // by |dy|
};

} // namespace jetwash
