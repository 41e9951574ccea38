// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "report/projection.h"
#include "tests/report/mapdrawing.h"

namespace qrb::report {

namespace {

TEST(Projection, DistanceAndBearingReadTrueFromTheCentre) {
    const scoring::LocatorCentre home = *scoring::locator_centre("IO91WM");
    const double km_per_unit = 3.5;
    const Projection projection(home, km_per_unit);
    const struct {
        double lat, lon;
    } places[] = {{55, -0.2}, {40, 10}, {51.5, 20}, {-33, 151}, {51.52, -80}, {70, 30}};
    for (const auto& p : places) {
        const Polar polar = projection.polar(p.lat, p.lon);
        const MapPoint at = projection.place(polar);
        EXPECT_NEAR(std::hypot(at.x, at.y) * km_per_unit, polar.km, 1e-6);
        EXPECT_NEAR(bearing_on_map(at.x, at.y), polar.bearing, 1e-6);
        // The grid's own formula puts it at the same place.
        const MapPoint grid = projection.place(p.lat, p.lon);
        EXPECT_NEAR(grid.x, at.x, 1e-6);
        EXPECT_NEAR(grid.y, at.y, 1e-6);
    }
    // North is up, east to the right: SVG's y grows downwards.
    const MapPoint north = projection.place(home.lat + 5, home.lon);
    EXPECT_NEAR(north.x, 0, 1e-9);
    EXPECT_LT(north.y, 0);
    EXPECT_NEAR(std::hypot(north.x, north.y) * km_per_unit, 5 * 111.2, 1e-6);
    const MapPoint south = projection.place(home.lat - 5, home.lon);
    EXPECT_GT(south.y, 0);
    EXPECT_GT(projection.place(home.lat, home.lon + 5).x, 0);
    EXPECT_LT(projection.place(home.lat, home.lon - 5).x, 0);
}

TEST(QsoPolar, TheProgramsOwnDistanceAndBearing) {
    // The screen's worked pairs: its km and bearing under the km rule.
    const struct {
        const char *home, *other;
        double km, bearing;
    } pairs[] = {{"IO91WM", "JO01AA", 56.81343, 168.0716},
                 {"JO22AA", "IO81XX", 416.3828, 271.7610},
                 {"IO91WM", "KN05AA", 1651.126, 108.0214},
                 {"FN31PR", "IO91WM", 5414.970, 52.21571}};
    for (const auto& p : pairs) {
        const std::optional<Polar> polar = qso_polar(scoring::Rule::km, p.home, p.other);
        ASSERT_TRUE(polar) << p.other;
        EXPECT_NEAR(polar->km, p.km, 0.001) << p.other;
        EXPECT_NEAR(polar->bearing, p.bearing, 0.0001) << p.other;
        // Under iaru the distance is the rule's, which scored the QSO.
        const std::optional<Polar> iaru = qso_polar(scoring::Rule::iaru, p.home, p.other);
        ASSERT_TRUE(iaru);
        EXPECT_EQ(scoring::iaru_km(iaru->km), scoring::measure(scoring::Rule::iaru, 144, p.home, p.other).km);
    }
    EXPECT_TRUE(qso_polar(scoring::Rule::iaru, "IO91WM", "JO01"));
    EXPECT_FALSE(qso_polar(scoring::Rule::km, "IO91WM", "JO01"));
    EXPECT_FALSE(qso_polar(scoring::Rule::iaru, "IO91WM", "<b>"));
    EXPECT_FALSE(qso_polar(scoring::Rule::iaru, "", "JO01AA"));
}

TEST(RingsFor, RoundStepsFromTheFarthestQso) {
    const struct {
        double km;
        long step, outer;
    } cases[] = {{0, 100, 100},      {56.8, 100, 100},    {100, 100, 100},   {100.5, 100, 200},
                 {999, 100, 1000},   {1000, 100, 1000},   {1000.2, 500, 1500}, {2400, 500, 2500},
                 {20011, 500, 20500}};
    for (const auto& c : cases) {
        const Rings rings = rings_for(c.km);
        EXPECT_EQ(rings.step, c.step) << c.km;
        EXPECT_EQ(rings.outer, c.outer) << c.km;
    }
}

MapInput three_lines() {
    MapInput input;
    input.title = "G4AAA <b>&'\"";
    input.locator = "IO91WM";
    input.kinds = {{"confirmed", "#1a9641"}, {"not-in-log", "#d7191c"}};
    input.lines = {{{56.8, 168.07}, 0, "G4BBB JO01AA"},
                   {{416.4, 86.97}, 1, "PA3</title><script>x</script>"},
                   {{300, 0.03}, 0, "GM4ZZZ"}};
    return input;
}

TEST(DrawMap, OneLinePerQsoAtItsBearingAndDistanceInItsColour) {
    const MapInput input = three_lines();
    const std::string svg = draw_map(input);
    const std::vector<DrawnLine> lines = drawn_lines(svg);
    ASSERT_EQ(lines.size(), input.lines.size());
    const double km_per_unit = 500.0 / map_radius;  // rings every 100 km to 500
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const MapLine& qso = input.lines[n];
        EXPECT_NEAR(lines[n].radius() * km_per_unit, qso.polar.km, 0.2) << n;
        EXPECT_NEAR(lines[n].bearing(), qso.polar.bearing, 0.2) << n;
        EXPECT_EQ(lines[n].colour, input.kinds[static_cast<std::size_t>(qso.kind)].colour);
    }
    for (const char* ring : {">100 km<", ">300 km<", ">500 km<"}) EXPECT_NE(svg.find(ring), std::string::npos);
    EXPECT_EQ(svg.find(">600 km<"), std::string::npos);
    // Every text from a log is escaped; the legend counts each kind.
    EXPECT_EQ(svg.find("<script>"), std::string::npos);
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    EXPECT_NE(svg.find("G4AAA &lt;b&gt;&amp;&#39;&quot;"), std::string::npos);
    EXPECT_NE(svg.find("confirmed (2)"), std::string::npos);
    EXPECT_NE(svg.find("not-in-log (1)"), std::string::npos);
}

TEST(DrawMap, FieldsAlwaysAndSquaresWhereTheScaleAllows) {
    MapInput input = three_lines();
    const std::string near = draw_map(input);
    // Near home the squares carry the field's letters; a field is named
    // where its centre is on the map.
    for (const char* label : {">IO91<", ">JO01<", ">IO90<", ">IO81<"})
        EXPECT_NE(near.find(label), std::string::npos) << label;
    EXPECT_EQ(near.find(">IO<"), std::string::npos);
    EXPECT_NE(near.find("class=\"fine\""), std::string::npos);
    input.lines.push_back({{2400, 120}, 0, "far"});
    const std::string far = draw_map(input);
    for (const char* label : {">IO<", ">JO<", ">JN<", ">KN<"}) EXPECT_NE(far.find(label), std::string::npos) << label;
    EXPECT_EQ(far.find(">IO91<"), std::string::npos);
    EXPECT_NE(far.find(">2500 km<"), std::string::npos);
    EXPECT_LT(far.find(">2000 km<"), far.find(">2500 km<"));
}

// The cell labels of a drawn map: where each is centred, its size and text.
struct DrawnLabel {
    double x, y, font_size;
    std::string text;
    // A box about as wide as the label is drawn (a sans-serif capital or
    // digit is about 0.6 of the font size wide), as high as the font.
    bool overlaps(const DrawnLabel& other) const {
        const double half_width = 0.3 * (font_size * static_cast<double>(text.size()) +
                                         other.font_size * static_cast<double>(other.text.size()));
        return std::abs(x - other.x) < half_width && std::abs(y - other.y) < (font_size + other.font_size) / 2;
    }
};

std::vector<DrawnLabel> cell_labels_of(const std::string& svg) {
    std::vector<DrawnLabel> all;
    for (const char* css : {"<text class=\"field\"", "<text class=\"square\""})
        for (std::size_t at = svg.find(css); at != std::string::npos; at = svg.find(css, at + 1)) {
            const std::size_t end = svg.find('>', at);
            const std::string_view element = std::string_view(svg).substr(at, end - at);
            all.push_back({std::stod(attribute(element, "x")), std::stod(attribute(element, "y")),
                           std::stod(attribute(element, "font-size")),
                           svg.substr(end + 1, svg.find('<', end) - end - 1)});
        }
    return all;
}

TEST(DrawMap, NoTwoCellLabelsOverlap) {
    // Far maps reach the pole, where the fields narrow to nothing; near
    // ones are crowded with squares.
    const struct {
        const char* locator;
        double farthest_km;
    } maps[] = {{"IN06VH", 4338}, {"KP20LE", 2400}, {"IO91WM", 56}, {"IO91WM", 900}, {"JO65HP", 9000},
                {"KP03AA", 700},  {"AR09AX", 3000}};
    for (const auto& m : maps) {
        MapInput input = three_lines();
        input.locator = m.locator;
        input.lines = {{{m.farthest_km, 10}, 0, "far"}};
        const std::vector<DrawnLabel> labels = cell_labels_of(draw_map(input));
        EXPECT_FALSE(labels.empty()) << m.locator;
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b)
                EXPECT_FALSE(labels[a].overlaps(labels[b]))
                    << m.locator << " " << m.farthest_km << " km: " << labels[a].text << " and " << labels[b].text;
    }
}

TEST(DrawMap, ALogWithoutAPlaceToCentreOnStillGetsItsLegend) {
    MapInput input = three_lines();
    input.locator = "<nowhere>";
    input.lines.clear();
    input.left_out = 3;
    const std::string svg = draw_map(input);
    EXPECT_TRUE(drawn_lines(svg).empty());
    EXPECT_NE(svg.find("confirmed (0)"), std::string::npos);
    EXPECT_NE(svg.find("3 QSOs without a place are not drawn"), std::string::npos);
    EXPECT_NE(svg.find("&lt;nowhere&gt;"), std::string::npos);
    EXPECT_EQ(svg.find("<nowhere>"), std::string::npos);
}

}  // namespace

}  // namespace qrb::report
