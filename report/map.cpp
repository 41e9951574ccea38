// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <charconv>
#include <optional>
#include <string_view>

#include "report/escape.h"

namespace qrb::report {

namespace {

// Squares are drawn once one is this many units high, and labelled from
// the second size on; fields are always drawn.
constexpr double square_lines_from = 16;
constexpr double square_labels_from = 28;
constexpr std::size_t samples_per_line = 36;
constexpr double legend_row = 22;
// A Maidenhead grid: the degrees of longitude and latitude between its lines.
struct Grid {
    double lon, lat;
};
constexpr Grid fields{20, 10};
constexpr Grid squares{2, 1};

// One decimal: a tenth of a unit is finer than any screen shows the map.
// Tenths as a whole number (halves away from zero), written in one append:
// not printf, which is most of a map's cost.
void add_number(std::string& out, double value) {
    const double tenths = value * 10;
    const long rounded = static_cast<long>(tenths < 0 ? tenths - 0.5 : tenths + 0.5);
    const unsigned long magnitude = rounded < 0 ? 0UL - static_cast<unsigned long>(rounded) : static_cast<unsigned long>(rounded);
    char text[32];
    char* end = text;
    if (rounded < 0) *end++ = '-';
    end = std::to_chars(end, text + sizeof text - 2, magnitude / 10).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + magnitude % 10);
    out.append(text, static_cast<std::size_t>(end - text));
}

void add_point(std::string& out, const MapPoint& p) {
    add_number(out, p.x);
    out += ',';
    add_number(out, p.y);
}

// The start of a text element at (x, y); css may be "".
void open_text(std::string& out, double x, double y, double font_size, std::string_view css) {
    out += "<text";
    if (!css.empty()) {
        out += " class=\"";
        out += css;
        out += '"';
    }
    out += " font-size=\"";
    add_number(out, font_size);
    out += "\" x=\"";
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
    const auto trace = [&](auto at) {
        bool open = false;
        for (std::size_t n = 0; n <= samples_per_line; ++n) {
            const std::optional<MapPoint> p = at(n, cos_beyond);
            if (!p || p->x * p->x + p->y * p->y > (map_radius + 0.5) * (map_radius + 0.5)) {
                open = false;
                continue;
            }
            d += open ? 'L' : 'M';
            add_point(d, *p);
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
            open_text(out, at.x, at.y, font_size, css);
            out += cell_name(lon, lat, square);
            out += "</text>\n";
        }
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
        ++map.left_out;
        return;
    }
    std::string label(call);
    label.append(" ").append(locator).append(" ").append(map.kinds[static_cast<std::size_t>(kind)].name);
    map.lines.push_back({*polar, kind, std::move(label)});
}

Rings rings_for(double farthest_km) {
    Rings rings;
    rings.step = farthest_km <= 1000 ? 100 : 500;
    const long steps = std::max(1L, static_cast<long>(std::ceil(farthest_km / static_cast<double>(rings.step))));
    rings.outer = steps * rings.step;
    return rings;
}

std::string draw_map(const MapInput& input) {
    const std::optional<scoring::LocatorCentre> centre = scoring::locator_centre(input.locator);
    double farthest = 0;
    for (const MapLine& line : input.lines) farthest = std::max(farthest, line.polar.km);
    const Rings rings = rings_for(farthest);
    const double top = -map_radius - 50;
    const double height = 2 * map_radius + 70 + legend_row * static_cast<double>(input.kinds.size() + 1);

    std::string out;
    out.reserve(16384 + input.lines.size() * 160);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" viewBox=\"-520 ";
    add_number(out, top);
    out += " 1040 ";
    add_number(out, height);
    out += "\" role=\"img\" aria-label=\"Map of the QSOs of ";
    append_escaped(out, input.title);
    out += "\">\n<title>";
    append_escaped(out, input.title);
    out += "</title>\n<style>"
           "text{font-family:sans-serif;fill:#333}"
           ".field{fill:#888;text-anchor:middle;dominant-baseline:middle}"
           ".square{fill:#aaa;text-anchor:middle;dominant-baseline:middle}"
           ".ring{fill:none;stroke:#bbb;stroke-dasharray:4 4}"
           ".grid{fill:none;stroke:#999;stroke-width:1.2}.fine{fill:none;stroke:#ccc;stroke-width:0.7}"
           ".qso{stroke-width:1.6;stroke-linecap:round}"
           "</style>\n";
    open_text(out, -510, top + 24, 20, "");
    append_escaped(out, input.title);
    out += "</text>\n<circle cx=\"0\" cy=\"0\" r=\"";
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
        cell_labels(out, projection, r, fields.lon, fields.lat, false, "field", 40, 22);
        if (square_height >= square_labels_from)
            cell_labels(out, projection, r, squares.lon, squares.lat, true, "square", 0,
                        std::clamp(square_height / 5, 10.0, 24.0));
        for (long km = rings.step; km <= rings.outer; km += rings.step) {
            const double radius = projection.units(static_cast<double>(km));
            out += "<circle class=\"ring\" cx=\"0\" cy=\"0\" r=\"";
            add_number(out, radius);
            out += "\"/>";
            open_text(out, 4, -radius + 12, 11, "");
            out += std::to_string(km) + " km</text>\n";
        }
        for (const MapLine& line : input.lines) {
            const MapPoint p = projection.place(line.polar);
            out += "<line class=\"qso\" x1=\"0\" y1=\"0\" x2=\"";
            add_number(out, p.x);
            out += "\" y2=\"";
            add_number(out, p.y);
            out += "\" stroke=\"";
            append_escaped(out, input.kinds[static_cast<std::size_t>(line.kind)].colour);
            out += "\"><title>";
            append_escaped(out, line.label);
            out += "</title></line>\n";
        }
    }
    out += "<text x=\"0\" y=\"";
    add_number(out, -map_radius - 6);
    out += "\" font-size=\"16\" text-anchor=\"middle\">N</text>\n<circle cx=\"0\" cy=\"0\" r=\"4\" fill=\"#000\"/>\n";
    double y = map_radius + 34;
    for (std::size_t k = 0; k < input.kinds.size(); ++k, y += legend_row) {
        long count = 0;
        for (const MapLine& line : input.lines) count += line.kind == static_cast<int>(k) ? 1 : 0;
        out += "<line x1=\"-500\" x2=\"-470\" y1=\"";
        add_number(out, y - 5);
        out += "\" y2=\"";
        add_number(out, y - 5);
        out += "\" stroke-width=\"4\" stroke=\"";
        append_escaped(out, input.kinds[k].colour);
        out += "\"/>";
        open_text(out, -460, y, 15, "");
        append_escaped(out, input.kinds[k].name);
        out += " (" + std::to_string(count) + ")</text>\n";
    }
    open_text(out, -500, y, 13, "");
    out += "Rings every " + std::to_string(rings.step) + " km; azimuthal equidistant from ";
    append_escaped(out, input.locator);
    if (input.left_out > 0) out += "; " + std::to_string(input.left_out) + " QSOs without a place are not drawn";
    out += "</text>\n</svg>\n";
    return out;
}

}  // namespace qrb::report
