// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "report/projection.h"
#include "report/scoremap.h"
#include "report/statuses.h"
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
    input.kinds = {{"confirmed", "#1a9641", "", false}, {"not-in-log", "#d7191c", "9 5", true}};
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
        const DrawnLine& line = lines[n == 0 ? 0 : 3 - n];  // drawn: 0, 2, then the lost 1
        // Drawn to the whole unit: half a unit off at most.
        EXPECT_NEAR(line.radius() * km_per_unit, qso.polar.km, 0.71 * km_per_unit) << n;
        EXPECT_NEAR(line.bearing(), qso.polar.bearing, 0.71 / line.radius() / degree) << n;
    }
    // The lost QSO is drawn over the confirmed ones, in its own colour and pattern.
    EXPECT_EQ(lines[2].title, "PA3&lt;/title&gt;&lt;script&gt;x&lt;/script&gt; 416 km not-in-log");
    for (const DrawnLine& line : lines) {
        const MapKind& kind = input.kinds[line.title.ends_with("not-in-log") ? 1 : 0];
        EXPECT_EQ(line.colour, kind.colour) << line.title;
        EXPECT_EQ(line.dash, kind.dash) << line.title;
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
    for (const char* css : {"<g class=\"field\"", "<g class=\"square\""})
        for (std::size_t at = svg.find(css); at != std::string::npos; at = svg.find(css, at + 1)) {
            const double font_size = std::stod(attribute(svg.substr(at, svg.find('>', at) - at), "font-size"));
            const std::size_t end = svg.find("</g>", at);
            for (std::size_t text = svg.find("<text", at); text < end; text = svg.find("<text", text + 1)) {
                const std::size_t close = svg.find('>', text);
                const std::string_view element = std::string_view(svg).substr(text, close - text);
                all.push_back({std::stod(attribute(element, "x")), std::stod(attribute(element, "y")), font_size,
                               svg.substr(close + 1, svg.find('<', close) - close - 1)});
            }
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
    input.left_out = {3};
    const std::string svg = draw_map(input);
    EXPECT_TRUE(drawn_lines(svg).empty());
    EXPECT_NE(svg.find("confirmed (3)"), std::string::npos);
    EXPECT_EQ(svg.find("not-in-log ("), std::string::npos);
    EXPECT_NE(svg.find("3 QSOs without a place not drawn"), std::string::npos);
    EXPECT_NE(svg.find("&lt;nowhere&gt;"), std::string::npos);
    EXPECT_EQ(svg.find("<nowhere>"), std::string::npos);
}

// A colour as seen with a colour blindness: sRGB made linear, the
// simulation matrix of Machado, Oliveira and Fernandes (2009, severity
// 1.0), then CIE L*a*b* (D65), where colours can be compared by distance.
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix normal_vision{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix protanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix deuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix tritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};

std::array<double, 3> seen_lab(const std::string& hex, const Matrix& vision) {
    std::array<double, 3> linear{};
    for (std::size_t c = 0; c < 3; ++c) {
        const double v = std::stoi(hex.substr(1 + 2 * c, 2), nullptr, 16) / 255.0;
        linear[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    std::array<double, 3> rgb{};
    for (std::size_t r = 0; r < 3; ++r)
        rgb[r] = std::clamp(vision[r][0] * linear[0] + vision[r][1] * linear[1] + vision[r][2] * linear[2], 0.0, 1.0);
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The CIE 1976 colour difference of two colours under a vision.
double difference(const std::string& a, const std::string& b, const Matrix& vision) {
    const std::array<double, 3> p = seen_lab(a, vision), q = seen_lab(b, vision);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(MapKinds, EachToldApartByPatternOrByColourUnderColourBlindness) {
    // Thin lines need more than patches: 20 is well past what is noticed
    // side by side (about 2.3) and what a glance at a legend needs.
    constexpr double apart = 20;
    const struct {
        const char* name;
        const Matrix* vision;
    } visions[] = {{"normal", &normal_vision}, {"protanopia", &protanopia}, {"deuteranopia", &deuteranopia},
                   {"tritanopia", &tritanopia}};
    const std::vector<MapKind> statuses = [] {
        std::vector<MapKind> all;
        for (const StatusLook& look : status_looks()) all.push_back(map_kind(look));
        return all;
    }();
    for (const std::vector<MapKind>* kinds : {&statuses, &score_marks()}) {
        for (std::size_t a = 0; a < kinds->size(); ++a) {
            const MapKind& one = (*kinds)[a];
            // Confirmed QSOs, most of a map, are solid; every lost one is not.
            if (one.lost) {
                EXPECT_FALSE(one.dash.empty()) << one.name;
            }
            for (std::size_t b = a + 1; b < kinds->size(); ++b) {
                const MapKind& other = (*kinds)[b];
                if (one.dash != other.dash) continue;
                for (const auto& v : visions)
                    EXPECT_GE(difference(one.colour, other.colour, *v.vision), apart)
                        << one.name << " and " << other.name << " under " << v.name;
            }
        }
    }
    EXPECT_EQ(statuses.front().dash, "");
    // The simulation is the published one: pure red under protanopia is a
    // dark olive, and white stays white under each.
    EXPECT_LT(difference("#ffffff", "#ffffff", protanopia), 1e-9);
    for (const Matrix* vision : {&protanopia, &deuteranopia, &tritanopia})
        EXPECT_LT(seen_lab("#ffffff", *vision)[0], 100.5);
    EXPECT_LT(difference("#ff0000", "#00ff00", protanopia), difference("#ff0000", "#00ff00", normal_vision) / 2);
}

TEST(ScaleKm, OneFarQsoDoesNotSetTheScale) {
    const auto at = [](const std::vector<double>& kms) {
        std::vector<MapLine> lines;
        lines.reserve(kms.size());
        for (const double km : kms) lines.push_back({{km, 90}, 0, ""});
        return scale_km(lines);
    };
    EXPECT_EQ(at({}), 0);
    EXPECT_EQ(at({56, 2400}), 2400);  // fewer than ten: every one within the rings
    EXPECT_EQ(at({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}), 100);
    EXPECT_EQ(at({10, 20, 30, 40, 50, 60, 70, 80, 90, 180}), 180);  // twice the ninth: still in
    EXPECT_EQ(at({10, 20, 30, 40, 50, 60, 70, 80, 90, 2400}), 180);
    EXPECT_EQ(at({0, 0, 0, 0, 0, 0, 0, 0, 0, 700}), 700);  // nothing to scale by but the one
}

MapInput many_near_one_far() {
    MapInput input = three_lines();
    input.lines.clear();
    for (int n = 0; n < 20; ++n) input.lines.push_back({{15.0 * (n + 1), 18.0 * n}, n % 2, "G4N" + std::to_string(n)});
    input.lines.push_back({{2400.5, 100}, 1, "FAR"});
    input.lines.push_back({{0.4, 200}, 0, "NEAR"});
    return input;
}

TEST(DrawMap, AFarQsoEndsAtTheRimWithItsDistanceAndANearOneIsSeen) {
    const MapInput input = many_near_one_far();
    const std::string svg = draw_map(input);
    // Twice the QSO at nine tenths (285 km): rings every 100 km to 600.
    EXPECT_NE(svg.find(">600 km<"), std::string::npos);
    EXPECT_EQ(svg.find(">700 km<"), std::string::npos);
    const double km_per_unit = 600.0 / map_radius;
    for (const DrawnLine& line : drawn_lines(svg)) {
        if (line.title.starts_with("FAR")) {
            EXPECT_NEAR(line.radius(), map_radius, 0.71);
            EXPECT_NEAR(line.bearing(), 100, 0.2);
            EXPECT_EQ(line.title, "FAR 2400 km not-in-log");
        } else if (line.title.starts_with("NEAR")) {
            // Clear of the centre's dot, at its bearing.
            EXPECT_GT(line.radius(), 8);
            EXPECT_NEAR(line.bearing(), 200, 5);
        } else {
            const double km = 15.0 * (std::stoi(line.title.substr(3)) + 1);
            EXPECT_NEAR(line.radius() * km_per_unit, km, 0.71 * km_per_unit) << line.title;
        }
    }
    EXPECT_NE(svg.find("<text class=\"far e\""), std::string::npos);
    EXPECT_NE(svg.find(">2400 km</text>"), std::string::npos);
}

TEST(DrawMap, TheLegendListsTheKindsPresentWithTheirCounts) {
    MapInput input = many_near_one_far();
    input.kinds.push_back({"dupe", "#8c8c8c", "9 5", true});
    input.kinds.push_back({"not scored", "#000000", "9 5", true});
    input.left_out = {0, 0, 0, 2};  // two not scored, without a place
    const std::string svg = draw_map(input);
    const std::string key = svg.substr(svg.find("<g class=\"key\">"));
    EXPECT_NE(key.find(">confirmed (11)<"), std::string::npos) << key;
    EXPECT_NE(key.find(">not-in-log (11)<"), std::string::npos);
    EXPECT_NE(key.find(">not scored (2)<"), std::string::npos);
    EXPECT_EQ(key.find("dupe"), std::string::npos);
    // Each sample line in its kind's pattern.
    EXPECT_NE(key.find("<line class=\"k3\""), std::string::npos);
    EXPECT_EQ(svg.find("<g class=\"q k2\""), std::string::npos);  // no group of dupes
    EXPECT_EQ(style_of(svg, "k3", "stroke-dasharray"), "9 5");
    // The words for those who cannot see it, also the text a page gives.
    const std::string summary = map_summary(input);
    EXPECT_EQ(summary, "24 QSOs: 11 confirmed, 11 not-in-log, 2 not scored. Farthest FAR, 2400 km. "
                       "2 QSOs without a place not drawn.");
    EXPECT_NE(svg.find("<desc>" + summary + "</desc>"), std::string::npos);
    input.lines = {{{56.8, 168.07}, 0, "G4<b>"}};
    input.left_out.clear();
    EXPECT_EQ(map_summary(input), "1 QSO: 1 confirmed. Farthest G4<b>, 56 km.");
    EXPECT_NE(draw_map(input).find("Farthest G4&lt;b&gt;, 56 km."), std::string::npos);
}

TEST(DrawMap, EveryWordCanBeReadOnAPhone) {
    // The drawing is 1,040 units wide, shown about 360 pixels wide on a
    // phone: 8 pixels, the least that reads there, is 23 units. The
    // squares' labels are the grid's, which the titles name too.
    for (const double farthest : {56.0, 900.0, 2400.0}) {
        MapInput input = many_near_one_far();
        input.lines.push_back({{farthest, 30}, 0, "X"});
        const std::string svg = draw_map(input);
        EXPECT_NE(svg.find("viewBox=\"-520 "), std::string::npos);
        for (const DrawnLabel& label : cell_labels_of(svg))
            if (label.text.size() == 2) {
                EXPECT_GE(label.font_size * 360 / 1040, 8) << label.text;
            }
        int texts = 0;
        for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
            const std::string_view element = std::string_view(svg).substr(at, svg.find('>', at) - at);
            // A label of the grid takes its group's size.
            const std::string size = attribute(element, "font-size");
            if (size.empty()) continue;
            ++texts;
            EXPECT_GE(std::stod(size) * 360 / 1040, 8) << element;
        }
        EXPECT_GT(texts, 5);
    }
}

TEST(DrawMap, AMapOf300QsosIsSmall) {
    // A big log's map: 300 QSOs round a station, out to 900 km, calls
    // and locators as long as they come.
    MapInput input = three_lines();
    for (int n = 0; n < 300; ++n)
        input.lines.push_back({{3.0 * n, std::fmod(n * 137.5, 360.0)}, n % 7 == 0 ? 1 : 0,
                               "OK" + std::to_string(n % 10) + "ABC/P JN79AA"});
    const std::string svg = draw_map(input);
    std::printf("a map of %zu QSOs: %zu bytes\n", input.lines.size(), svg.size());
    EXPECT_LE(svg.size(), 30U * 1024);
}

}  // namespace

}  // namespace qrb::report
