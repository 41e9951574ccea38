// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <charconv>
#include <optional>
#include <string_view>

#include "report/escape.h"
#include "text/whole.h"

namespace qrb::report {

namespace {

// Squares are drawn once one is this many units high (a map out to about
// 1,850 km: beyond, their lines are most of the file and blur into grey),
// and labelled once one is high enough for a label that can be read (out
// to about 800 km); fields are always drawn.
constexpr double square_lines_from = 30;
constexpr double square_labels_from = 70;
constexpr std::size_t samples_per_line = 30;
// A Maidenhead grid: the degrees of longitude and latitude between its lines.
struct Grid {
    double lon, lat;
};
constexpr Grid fields{20, 10};
constexpr Grid squares{2, 1};

// One decimal: a tenth of a unit is finer than any screen shows the map;
// a whole number is written without its ".0". Tenths as a whole number
// (halves away from zero), written in one append: not printf, which is
// most of a map's cost.
void add_number(std::string& out, double value) {
    const double tenths = value * 10;
    const long rounded = static_cast<long>(tenths < 0 ? tenths - 0.5 : tenths + 0.5);
    const unsigned long magnitude = rounded < 0 ? 0UL - static_cast<unsigned long>(rounded) : static_cast<unsigned long>(rounded);
    char text[32];
    char* end = text;
    if (rounded < 0) *end++ = '-';
    end = std::to_chars(end, text + sizeof text - 2, magnitude / 10).ptr;
    if (magnitude % 10 != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + magnitude % 10);
    }
    out.append(text, static_cast<std::size_t>(end - text));
}

// A whole unit, for the grid: a line a unit off is not seen.
long whole_unit(double value) { return static_cast<long>(value < 0 ? value - 0.5 : value + 0.5); }

// The start of a text element at (x, y); css may be "", and font_size 0
// for the size of the group it is in.
void open_text(std::string& out, double x, double y, double font_size, std::string_view css) {
    out += "<text";
    if (!css.empty()) {
        out += " class=\"";
        out += css;
        out += '"';
    }
    if (font_size > 0) {
        out += " font-size=\"";
        add_number(out, font_size);
        out += '"';
    }
    out += " x=\"";
    add_number(out, x);
    out += "\" y=\"";
    add_number(out, y);
    out += "\">";
}

// The part of the globe the outer ring can reach: latitudes and longitudes.
struct Reach {
    double lat_low, lat_high, lon_low, lon_high;
};

Reach reach(const scoring::LocatorCentre& centre, double outer_km) {
    const double arc = std::min(180.0, outer_km / km_per_degree);
    Reach r{std::max(-90.0, centre.lat - arc), std::min(90.0, centre.lat + arc), centre.lon - 180, centre.lon + 180};
    const double spread = std::sin(arc * degree) / std::cos(centre.lat * degree);
    if (r.lat_low > -90 && r.lat_high < 90 && arc < 90 && spread < 1) {
        const double half = std::asin(spread) / degree;
        r.lon_low = centre.lon - half;
        r.lon_high = centre.lon + half;
    }
    return r;
}

// The sine and cosine of each of the samples_per_line + 1 angles from
// `from` to `to` degrees: every line of a graticule is sampled at the same
// latitudes (a meridian) or longitudes east of the centre (a parallel).
struct Samples {
    std::array<double, samples_per_line + 1> sin{}, cos{};
};

Samples samples(double from, double to) {
    Samples at;
    for (std::size_t n = 0; n <= samples_per_line; ++n) {
        const double angle = (from + (to - from) * static_cast<double>(n) / samples_per_line) * degree;
        at.sin[n] = std::sin(angle);
        at.cos[n] = std::cos(angle);
    }
    return at;
}

// The lines of the grid, constant longitude and latitude, sampled and cut
// where they leave the outer ring, appended to d as one path's data; those
// of the coarser grid `under`, drawn over them, are left out.
void add_graticule(std::string& d, const Projection& projection, const Reach& r, const Grid& grid,
                   const Grid* under = nullptr) {
    // Samples beyond this arc are off the map whatever the rounding, and
    // are not placed at all: many of a parallel's are.
    const double beyond = (map_radius + 1) / projection.units_per_degree();
    const double cos_beyond = beyond >= 180 ? -1 : std::cos(beyond * degree);
    // Each line starts at its first point in whole units and goes on by
    // relative steps between the rounded points, which never drift: the
    // grid is most of a small map's bytes.
    const auto trace = [&](auto at) {
        bool open = false;
        long last_x = 0, last_y = 0;
        for (std::size_t n = 0; n <= samples_per_line; ++n) {
            const std::optional<MapPoint> p = at(n, cos_beyond);
            if (!p || p->x * p->x + p->y * p->y > (map_radius + 0.5) * (map_radius + 0.5)) {
                open = false;
                continue;
            }
            const long x = whole_unit(p->x), y = whole_unit(p->y);
            if (open && x == last_x && y == last_y) continue;
            d += open ? 'l' : 'M';
            d += std::to_string(open ? x - last_x : x);
            d += ',';
            d += std::to_string(open ? y - last_y : y);
            last_x = x;
            last_y = y;
            open = true;
        }
    };
    const double centre_lon = projection.centre().lon;
    const Samples lats = samples(r.lat_low, r.lat_high);
    const Samples dlons = samples(r.lon_low - centre_lon, r.lon_high - centre_lon);
    // Whole degrees: the steps and their multiples are exact.
    for (double lon = std::ceil(r.lon_low / grid.lon) * grid.lon; lon <= r.lon_high; lon += grid.lon) {
        if (under && std::fmod(lon, under->lon) == 0) continue;
        const double sin_dlon = std::sin((lon - centre_lon) * degree), cos_dlon = std::cos((lon - centre_lon) * degree);
        trace([&](std::size_t n, double limit) {
            return projection.place_within(lats.sin[n], lats.cos[n], sin_dlon, cos_dlon, limit);
        });
    }
    for (double lat = std::ceil(r.lat_low / grid.lat) * grid.lat; lat <= r.lat_high; lat += grid.lat) {
        if (under && std::fmod(lat, under->lat) == 0) continue;
        const double sin_lat = std::sin(lat * degree), cos_lat = std::cos(lat * degree);
        trace([&](std::size_t n, double limit) {
            return projection.place_within(sin_lat, cos_lat, dlons.sin[n], dlons.cos[n], limit);
        });
    }
}

// The field or square name of the cell whose south-west corner is given.
std::string cell_name(double lon, double lat, bool square) {
    double east = std::fmod(lon + 180, 360);
    if (east < 0) east += 360;
    const int field_lon = static_cast<int>(east / 20), field_lat = static_cast<int>((lat + 90) / 10);
    std::string name{static_cast<char>('A' + std::min(field_lon, 17)), static_cast<char>('A' + std::min(field_lat, 17))};
    if (square) {
        name += static_cast<char>('0' + static_cast<int>(std::fmod(east, 20) / 2));
        name += static_cast<char>('0' + static_cast<int>(std::fmod(lat + 90, 10)));
    }
    return name;
}

// A label at the centre of every cell of the size whose centre lies inside
// the ring, once each however far the map reaches round the globe, and
// only where it keeps clear of the labels of the cells around it: near a
// pole the cells narrow to nothing, at the rim they are squeezed.
void cell_labels(std::string& out, const Projection& projection, const Reach& r, double lon_step, double lat_step,
                 bool square, const char* css, double label_room, double font_size) {
    // A sans-serif capital or digit is about 0.6 of the font size wide.
    const double label_width = 0.6 * font_size * (square ? 4 : 2) + 2;
    const auto clear_of = [&](const MapPoint& a, const MapPoint& b) {
        return std::abs(a.x - b.x) >= label_width || std::abs(a.y - b.y) >= font_size + 1;
    };
    out += "<g class=\"";
    out += css;
    out += "\" font-size=\"";
    add_number(out, font_size);
    out += "\">\n";
    const double first_lon = std::floor(r.lon_low / lon_step) * lon_step;
    const double last_lon = std::min(r.lon_high, first_lon + 360 - lon_step / 2);
    for (double lon = first_lon; lon < last_lon; lon += lon_step)
        for (double lat = std::floor(r.lat_low / lat_step) * lat_step; lat < r.lat_high; lat += lat_step) {
            if (lat < -90 || lat >= 90) continue;
            const double middle_lat = lat + lat_step / 2, middle_lon = lon + lon_step / 2;
            const Polar centre = projection.polar(middle_lat, middle_lon);
            if (projection.units(centre.km) > map_radius - 10) continue;
            const MapPoint at = projection.place(centre);
            const MapPoint south = projection.place(lat, middle_lon);
            const MapPoint north = projection.place(lat + lat_step, middle_lon);
            if (std::hypot(north.x - south.x, north.y - south.y) < label_room) continue;
            bool clear = true;
            for (int east = -1; east <= 1 && clear; ++east)
                for (int up = -1; up <= 1 && clear; ++up) {
                    const double next_lat = middle_lat + up * lat_step;
                    if ((east == 0 && up == 0) || next_lat <= -90 || next_lat >= 90) continue;
                    clear = clear_of(at, projection.place(next_lat, middle_lon + east * lon_step));
                }
            if (!clear) continue;
            out += "<text x=\"" + std::to_string(whole_unit(at.x)) + "\" y=\"" + std::to_string(whole_unit(at.y)) + "\">";
            out += cell_name(lon, lat, square);
            out += "</text>\n";
        }
    out += "</g>\n";
}

}  // namespace

std::string map_title(std::string_view call, int band, std::string_view locator) {
    std::string title(call);
    if (!title.empty()) title += ", ";
    return title.append(std::to_string(band)).append(" MHz from ").append(locator);
}

void add_qso_line(MapInput& map, const QsoPlacer& placer, std::string_view call, std::string_view locator, int kind) {
    const std::optional<Polar> polar = placer.polar(locator);
    if (!polar) {
        const auto k = static_cast<std::size_t>(kind);
        if (map.left_out.size() <= k) map.left_out.resize(k + 1);
        ++map.left_out[k];
        return;
    }
    std::string label(call);
    label.append(" ").append(locator);
    map.lines.push_back({*polar, kind, std::move(label)});
}

long count_of_kind(const MapInput& map, int kind) {
    long count = 0;
    for (const MapLine& line : map.lines) count += line.kind == kind ? 1 : 0;
    const auto k = static_cast<std::size_t>(kind);
    return count + (k < map.left_out.size() ? map.left_out[k] : 0);
}

Rings rings_for(double farthest_km) {
    Rings rings;
    rings.step = farthest_km <= 1000 ? 100 : 500;
    const long steps = std::max(1L, static_cast<long>(std::ceil(farthest_km / static_cast<double>(rings.step))));
    rings.outer = steps * rings.step;
    return rings;
}

double scale_km(const std::vector<MapLine>& lines) {
    if (lines.empty()) return 0;
    std::vector<double> km;
    km.reserve(lines.size());
    for (const MapLine& line : lines) km.push_back(line.polar.km);
    // The QSO at nine tenths: the ceil(0.9 n)-th nearest, so that a log of
    // fewer than ten QSOs keeps all of them within the rings.
    const std::size_t at = (lines.size() * 9 + 9) / 10 - 1;
    std::nth_element(km.begin(), km.begin() + static_cast<std::ptrdiff_t>(at), km.end());
    const double typical = km[at];
    const double farthest = *std::max_element(km.begin() + static_cast<std::ptrdiff_t>(at), km.end());
    return farthest > 2 * typical && typical > 0 ? 2 * typical : farthest;
}

namespace {

long left_out_count(const MapInput& input) {
    long count = 0;
    for (const long of_kind : input.left_out) count += of_kind;
    return count;
}

}  // namespace

std::string map_summary(const MapInput& input) {
    long total = 0;
    std::string kinds;
    for (std::size_t k = 0; k < input.kinds.size(); ++k) {
        const long count = count_of_kind(input, static_cast<int>(k));
        if (count == 0) continue;
        total += count;
        kinds += kinds.empty() ? "" : ", ";
        kinds += std::to_string(count) + " " + input.kinds[k].name;
    }
    std::string out = text::counted(total, "QSO");
    if (!kinds.empty()) out += ": " + kinds;
    out += '.';
    const MapLine* farthest = nullptr;
    for (const MapLine& line : input.lines)
        if (!farthest || line.polar.km > farthest->polar.km) farthest = &line;
    if (farthest)
        out += " Farthest " + farthest->label + ", " + std::to_string(static_cast<long>(std::floor(farthest->polar.km))) +
               " km.";
    if (const long left_out = left_out_count(input); left_out > 0)
        out.append(" ").append(text::counted(left_out, "QSO")).append(" without a place not drawn.");
    return out;
}

namespace {

// Units of the drawing; the whole is 1,040 wide, shown about 360 pixels
// wide on a phone: a font of 26 units is about 9 pixels high there.
constexpr double title_font = 30;
constexpr double legend_font = 26;
constexpr double ring_font = 24;
constexpr double legend_row = 36;
// A QSO line is drawn at least this long, clear of the centre's dot, however
// near the other station: its title still gives the distance.
constexpr double shortest_line = 9;
constexpr double centre_dot = 4;

// The style of each kind's lines, as class kN: its colour and pattern.
void add_kind_styles(std::string& out, const std::vector<MapKind>& kinds) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        out += ".k" + std::to_string(k) + "{stroke:";
        append_escaped(out, kinds[k].colour);
        if (!kinds[k].dash.empty()) {
            out += ";stroke-dasharray:";
            append_escaped(out, kinds[k].dash);
        }
        out += '}';
    }
}

// The rings and their labels; a label too near the one before is left out.
void add_rings(std::string& out, const Projection& projection, const Rings& rings) {
    double last_label = -1000;
    for (long km = rings.step; km <= rings.outer; km += rings.step) {
        const double radius = projection.units(static_cast<double>(km));
        out += "<circle class=\"ring\" r=\"";
        add_number(out, radius);
        out += "\"/>";
        if (radius - last_label >= ring_font + 2 || km == rings.outer) {
            if (km == rings.outer && radius - last_label < ring_font + 2) {
                // The outer ring's label replaces the one before: it tells the scale.
                const std::size_t at = out.rfind("<text class=\"rl\"");
                if (at != std::string::npos) out.erase(at, out.find("</text>", at) + 7 - at);
            }
            open_text(out, 4, -radius + ring_font, ring_font, "rl");
            out += std::to_string(km) + " km</text>";
            last_label = radius;
        }
        out += '\n';
    }
}

// The QSO lines, the kinds that score first and the lost ones over them;
// one beyond the outer ring ends at the rim, its distance written there.
void add_qso_lines(std::string& out, const MapInput& input, const Projection& projection) {
    std::vector<MapPoint> far_labels;
    std::string labels;
    for (const bool lost : {false, true})
        for (std::size_t k = 0; k < input.kinds.size(); ++k) {
            const MapKind& kind = input.kinds[k];
            if (kind.lost != lost || count_of_kind(input, static_cast<int>(k)) == 0) continue;
            out += "<g class=\"q k" + std::to_string(k) + "\">\n";
            for (const MapLine& line : input.lines) {
                if (line.kind != static_cast<int>(k)) continue;
                const double units = projection.units(line.polar.km);
                const bool beyond = units > map_radius;
                const Polar drawn{std::clamp(units, shortest_line, map_radius) / projection.units(1),
                                  line.polar.bearing};
                // Whole units: one is about a pixel where the map is shown widest.
                const MapPoint p = projection.place(drawn);
                const long km = static_cast<long>(std::floor(line.polar.km));
                out += "<line x2=\"" + std::to_string(whole_unit(p.x)) + "\" y2=\"" + std::to_string(whole_unit(p.y)) +
                       "\"><title>";
                append_escaped(out, line.label);
                out.append(" ").append(std::to_string(km)).append(" km ");
                append_escaped(out, kind.name);
                out += "</title></line>";
                if (!beyond) continue;
                // Written inside the rim, towards the centre, where it keeps
                // clear of every far label written before; over the lines.
                const double inside = (map_radius - 12) / map_radius;
                const MapPoint at{p.x * inside, p.y * inside + legend_font / 3};
                const bool clear = std::none_of(far_labels.begin(), far_labels.end(), [&](const MapPoint& other) {
                    return std::abs(other.x - at.x) < legend_font * 4 && std::abs(other.y - at.y) < legend_font;
                });
                if (!clear) continue;
                far_labels.push_back(at);
                open_text(labels, at.x, at.y, legend_font, at.x > 0 ? "far e" : "far");
                labels += std::to_string(km) + " km</text>\n";
            }
            out += "\n</g>\n";
        }
    out += labels;
}

}  // namespace

std::string draw_map(const MapInput& input) {
    const std::optional<scoring::LocatorCentre> centre = scoring::locator_centre(input.locator);
    const Rings rings = rings_for(scale_km(input.lines));
    std::vector<std::size_t> present;
    for (std::size_t k = 0; k < input.kinds.size(); ++k)
        if (count_of_kind(input, static_cast<int>(k)) > 0) present.push_back(k);
    const double top = -map_radius - 60;
    const double height = 2 * map_radius + 90 + legend_row * static_cast<double>(present.size() + 1);

    std::string out;
    out.reserve(16384 + input.lines.size() * 80);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" viewBox=\"-520 ";
    add_number(out, top);
    out += " 1040 ";
    add_number(out, height);
    const std::string summary = map_summary(input);
    out += "\" role=\"img\" aria-label=\"Map of the QSOs of ";
    append_escaped(out, input.title);
    out += ". ";
    append_escaped(out, summary);
    out += "\">\n<title>";
    append_escaped(out, input.title);
    out += "</title>\n<desc>";
    append_escaped(out, summary);
    out += "</desc>\n<style>"
           "text{font-family:sans-serif;fill:#222}"
           ".field,.square{text-anchor:middle;dominant-baseline:middle}.field{fill:#777}.square{fill:#999}"
           ".ring{fill:none;stroke:#bbb;stroke-dasharray:4 4}"
           ".grid{fill:none;stroke:#999;stroke-width:1.2}.fine{fill:none;stroke:#ccc;stroke-width:0.7}"
           "line{stroke-linecap:round}.q{stroke-width:2.6}.key line{stroke-width:5}"
           ".far{font-weight:bold}.e{text-anchor:end}.n{text-anchor:middle}"
           // Ring and distance labels stay legible over the lines and labels under them.
           ".rl,.far{paint-order:stroke;stroke:#fbfbf7;stroke-width:6px;stroke-linejoin:round}";
    add_kind_styles(out, input.kinds);
    out += "</style>\n";
    open_text(out, -510, top + title_font, title_font, "");
    append_escaped(out, input.title);
    out += "</text>\n<circle r=\"";
    add_number(out, map_radius);
    out += "\" fill=\"#fbfbf7\" stroke=\"#666\"/>\n";
    if (centre) {
        const Projection projection(*centre, static_cast<double>(rings.outer) / map_radius);
        const Reach r = reach(*centre, static_cast<double>(rings.outer));
        const double square_height = projection.units(km_per_degree);
        if (square_height >= square_lines_from) {
            out += "<path class=\"fine\" d=\"";
            add_graticule(out, projection, r, squares, &fields);
            out += "\"/>\n";
        }
        out += "<path class=\"grid\" d=\"";
        add_graticule(out, projection, r, fields);
        out += "\"/>\n";
        cell_labels(out, projection, r, fields.lon, fields.lat, false, "field", 40, 24);
        if (square_height >= square_labels_from)
            cell_labels(out, projection, r, squares.lon, squares.lat, true, "square", 0,
                        std::clamp(square_height / 5, 14.0, 24.0));
        add_rings(out, projection, rings);
        out += "<circle r=\"";
        add_number(out, centre_dot);
        out += "\"/>\n";
        add_qso_lines(out, input, projection);
    }
    open_text(out, 0, -map_radius - 8, legend_font, "n");
    out += "N</text>\n<g class=\"key\">\n";
    double y = map_radius + 30 + legend_row;
    for (const std::size_t k : present) {
        out += "<line class=\"k" + std::to_string(k) + "\" x1=\"-500\" x2=\"-440\" y1=\"";
        add_number(out, y - legend_font / 3);
        out += "\" y2=\"";
        add_number(out, y - legend_font / 3);
        out += "\"/>";
        open_text(out, -425, y, legend_font, "");
        append_escaped(out, input.kinds[k].name);
        out += " (" + std::to_string(count_of_kind(input, static_cast<int>(k))) + ")</text>\n";
        y += legend_row;
    }
    out += "</g>\n";
    open_text(out, -500, y, ring_font, "");
    out += "Rings every " + std::to_string(rings.step) + " km; azimuthal equidistant from ";
    append_escaped(out, input.locator);
    if (const long left_out = left_out_count(input); left_out > 0)
        out += "; " + text::counted(left_out, "QSO") + " without a place not drawn";
    out += "</text>\n</svg>\n";
    return out;
}

}  // namespace qrb::report
