#include "geometry/spline_points.h"

#include "geometry/curve_points.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int max_degree = 15;
// Deep enough for any chord tolerance a drawing asks for, shallow enough
// that a wild curve cannot run away.
constexpr int max_depth = 18;
constexpr int min_depth = 2;
// Of the largest coordinate: thousands of times the rounding of a double.
constexpr double finest_tolerance_part = 1e-12;

struct Weighted {
    double x = 0, y = 0, z = 0, w = 0;
};

bool finite_point(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

double largest_coordinate(const std::vector<Point3D>& points)
{
    double largest = 0;
    for (const Point3D& p : points)
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    return largest;
}

std::vector<double> clamped_uniform_knots(int degree, int count)
{
    std::vector<double> knots;
    for (int i = 0; i <= degree; ++i)
        knots.push_back(0);
    for (int i = 1; i < count - degree; ++i)
        knots.push_back(i);
    for (int i = 0; i <= degree; ++i)
        knots.push_back(count - degree);
    return knots;
}

bool knots_fit(const std::vector<double>& knots, int degree, int count)
{
    if (knots.size() != static_cast<std::size_t>(count + degree + 1))
        return false;
    if (!std::all_of(knots.begin(), knots.end(), [](double k) { return std::isfinite(k); }))
        return false;
    if (!std::is_sorted(knots.begin(), knots.end()))
        return false;
    return knots[static_cast<std::size_t>(degree)] < knots[static_cast<std::size_t>(count)];
}

class Evaluator {
public:
    Evaluator(int degree, const std::vector<Point3D>& controls, const std::vector<double>& knots,
              const std::vector<double>& weights)
        : degree_(degree), controls_(controls), knots_(knots), weights_(weights),
          work_(static_cast<std::size_t>(degree) + 1)
    {
    }

    // de Boor's algorithm in homogeneous coordinates, within span k.
    Point3D at(double t, int k)
    {
        for (int j = 0; j <= degree_; ++j) {
            const auto i = static_cast<std::size_t>(j + k - degree_);
            const double w = weights_[i];
            work_[static_cast<std::size_t>(j)] = {controls_[i].x * w, controls_[i].y * w, controls_[i].z * w,
                                                  w};
        }
        for (int r = 1; r <= degree_; ++r) {
            for (int j = degree_; j >= r; --j) {
                const auto i = static_cast<std::size_t>(j + k - degree_);
                const double denominator = knots_[i + static_cast<std::size_t>(degree_ - r + 1)] - knots_[i];
                const double alpha = denominator == 0 ? 0 : (t - knots_[i]) / denominator;
                Weighted& a = work_[static_cast<std::size_t>(j)];
                const Weighted& b = work_[static_cast<std::size_t>(j - 1)];
                a = {(1 - alpha) * b.x + alpha * a.x, (1 - alpha) * b.y + alpha * a.y,
                     (1 - alpha) * b.z + alpha * a.z, (1 - alpha) * b.w + alpha * a.w};
            }
        }
        const Weighted& p = work_[static_cast<std::size_t>(degree_)];
        return make_point3D(p.x / p.w, p.y / p.w, p.z / p.w);
    }

private:
    int degree_;
    const std::vector<Point3D>& controls_;
    const std::vector<double>& knots_;
    const std::vector<double>& weights_;
    std::vector<Weighted> work_;
};

double distance(const Point3D& a, const Point3D& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The same as (a + b) / 2 wherever that does not overflow, and finite for
// any two finite values.
double halfway(double a, double b)
{
    return a / 2 + b / 2;
}

struct Sampler {
    Evaluator& curve;
    int span;
    double tolerance;
    std::vector<Point3D>& out;

    // A curve that does not evaluate to finite points comes no closer to its
    // chords by halving.
    bool strays(double gap) const { return std::isfinite(gap) && gap > tolerance; }

    // Appends the points after p0 up to p1, halving the parameter interval
    // while the curve's midpoint strays from the chord's.
    void sample(double t0, const Point3D& p0, double t1, const Point3D& p1, int depth)
    {
        const double tm = halfway(t0, t1);
        const Point3D pm = curve.at(tm, span);
        const Point3D chord_mid = make_point3D(halfway(p0.x, p1.x), halfway(p0.y, p1.y), halfway(p0.z, p1.z));
        const bool room = out.size() < static_cast<std::size_t>(max_curve_steps);
        if (room && depth < max_depth && (depth < min_depth || strays(distance(pm, chord_mid)))) {
            sample(t0, p0, tm, pm, depth + 1);
            sample(tm, pm, t1, p1, depth + 1);
            return;
        }
        out.push_back(p1);
    }
};

// The basis functions of a clamped cubic that are not zero at one parameter:
// columns first .. first + 3 of the row.
struct Basis_row {
    std::size_t first = 0;
    std::array<double, 4> values{};
};

// The cubic basis functions (or their second derivatives) at t, by
// Cox-de Boor within the span of t alone.
Basis_row basis_row(const std::vector<double>& k, std::size_t count, double t, int derivative)
{
    constexpr std::size_t p = 3;
    // The last knot at or before t, within the spans of the control points.
    const auto after = std::upper_bound(k.begin(), k.end(), t);
    std::size_t span = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - k.begin() - 1, 0));
    span = std::clamp<std::size_t>(span, p, count - 1);
    const std::size_t base = span - p;
    // levels[d][i - base]: basis function i of degree d; zero outside the span.
    std::array<std::array<double, p + 3>, p + 1> levels{};
    levels[0][p] = 1.0;
    for (std::size_t d = 1; d <= p; ++d) {
        for (std::size_t j = 0; j <= p; ++j) {
            const std::size_t i = base + j;
            const double d1 = k[i + d] - k[i];
            const double d2 = k[i + d + 1] - k[i + 1];
            double value = 0;
            if (d1 > 0)
                value += (t - k[i]) / d1 * levels[d - 1][j];
            if (d2 > 0)
                value += (k[i + d + 1] - t) / d2 * levels[d - 1][j + 1];
            levels[d][j] = value;
        }
    }
    Basis_row row{base, {}};
    if (derivative == 0) {
        for (std::size_t j = 0; j <= p; ++j)
            row.values[j] = levels[p][j];
        return row;
    }
    // Second derivative of degree 3 from the degree 1 functions.
    auto first = [&](std::size_t j) {
        const std::size_t i = base + j;
        const double d1 = k[i + 2] - k[i];
        const double d2 = k[i + 3] - k[i + 1];
        double value = 0;
        if (d1 > 0)
            value += 2 * levels[1][j] / d1;
        if (d2 > 0)
            value -= 2 * levels[1][j + 1] / d2;
        return value;
    };
    for (std::size_t j = 0; j <= p; ++j) {
        const std::size_t i = base + j;
        const double d1 = k[i + 3] - k[i];
        const double d2 = k[i + 4] - k[i + 1];
        double value = 0;
        if (d1 > 0)
            value += 3 * first(j) / d1;
        if (d2 > 0)
            value -= 3 * first(j + 1) / d2;
        row.values[j] = value;
    }
    return row;
}

// A square system whose rows have their few non-zero values near the
// diagonal, solved by Gaussian elimination with partial pivoting among the
// next few rows. Each row keeps a window of columns from its own first
// non-zero one; pivoting and elimination only ever reach a few columns
// further, so the windows bound the work and memory to the row count.
class Band_system {
public:
    explicit Band_system(std::size_t size) : rows_(size), rhs_(size) {}

    void set_row(std::size_t r, const Basis_row& basis, const Point3D& rhs)
    {
        Row& row = rows_[r];
        row.first = basis.first;
        row.values.fill(0);
        for (std::size_t j = 0; j < basis.values.size(); ++j)
            row.values[j] = basis.values[j];
        rhs_[r] = rhs;
    }

    // False when the system is singular or its fill leaves the windows.
    bool solve(std::vector<Point3D>& out)
    {
        const std::size_t m = rows_.size();
        for (std::size_t col = 0; col < m; ++col) {
            std::size_t pivot = col;
            for (std::size_t i = col + 1; i < m && i < col + reach; ++i)
                if (std::fabs(rows_[i].at(col)) > std::fabs(rows_[pivot].at(col)))
                    pivot = i;
            std::swap(rows_[col], rows_[pivot]);
            std::swap(rhs_[col], rhs_[pivot]);
            const Row& top = rows_[col];
            const double diagonal = top.at(col);
            if (diagonal == 0 || !std::isfinite(diagonal))
                return false;
            for (std::size_t i = col + 1; i < m && i < col + reach; ++i) {
                const double f = rows_[i].at(col) / diagonal;
                if (f == 0)
                    continue;
                for (std::size_t j = col; j < m && j < col + reach; ++j) {
                    const double change = f * top.at(j);
                    if (change != 0 && !rows_[i].subtract(j, change))
                        return false;
                }
                rhs_[i] = make_point3D(rhs_[i].x - f * rhs_[col].x, rhs_[i].y - f * rhs_[col].y,
                                       rhs_[i].z - f * rhs_[col].z);
            }
        }
        out.assign(m, Point3D{});
        for (std::size_t i = m; i-- > 0;) {
            Point3D sum = rhs_[i];
            for (std::size_t j = i + 1; j < m && j < i + reach; ++j) {
                const double a = rows_[i].at(j);
                sum = make_point3D(sum.x - a * out[j].x, sum.y - a * out[j].y, sum.z - a * out[j].z);
            }
            const double diagonal = rows_[i].at(i);
            out[i] = make_point3D(sum.x / diagonal, sum.y / diagonal, sum.z / diagonal);
        }
        return true;
    }

private:
    // How many rows a pivot is sought among and how many columns a row
    // reaches past its diagonal.
    static constexpr std::size_t reach = 8;
    static constexpr std::size_t width = 3 * reach;

    struct Row {
        std::size_t first = 0;
        std::array<double, width> values{};

        double at(std::size_t column) const
        {
            return column >= first && column - first < width ? values[column - first] : 0.0;
        }
        bool subtract(std::size_t column, double change)
        {
            if (column < first || column - first >= width)
                return false;
            values[column - first] -= change;
            return true;
        }
    };

    std::vector<Row> rows_;
    std::vector<Point3D> rhs_;
};

} // namespace

std::vector<Point3D> spline_points(int degree, const std::vector<Point3D>& controls,
                                   std::vector<double> knots, std::vector<double> weights, double tolerance)
{
    std::vector<Point3D> points;
    const int count = static_cast<int>(std::min<std::size_t>(controls.size(), max_curve_steps));
    if (count < 2 || !std::all_of(controls.begin(), controls.end(), finite_point))
        return points;
    degree = std::clamp(degree, 1, std::min(count - 1, max_degree));
    if (!knots_fit(knots, degree, count))
        knots = clamped_uniform_knots(degree, count);
    const bool weights_fit =
        weights.size() == static_cast<std::size_t>(count) &&
        std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0 && std::isfinite(w); });
    if (!weights_fit)
        weights.assign(static_cast<std::size_t>(count), 1.0);
    if (!(tolerance > 0))
        tolerance = 1e-9;
    // Points far from the origin are only evaluated to about their own
    // precision: a finer tolerance would chase the rounding down to the most
    // points there are (a spline of coinciding control points at 1e308 did).
    tolerance = std::max(tolerance, largest_coordinate(controls) * finest_tolerance_part);

    Evaluator curve(degree, controls, knots, weights);
    for (int k = degree; k < count; ++k) {
        const double t0 = knots[static_cast<std::size_t>(k)];
        const double t1 = knots[static_cast<std::size_t>(k) + 1];
        if (!(t0 < t1))
            continue;
        const Point3D p0 = curve.at(t0, k);
        // The span's end is the next span's start: evaluated in this span it is
        // the same point of a continuous curve.
        const Point3D p1 = curve.at(t1, k);
        if (points.empty())
            points.push_back(p0);
        Sampler{curve, k, tolerance, points}.sample(t0, p0, t1, p1, 0);
    }
    return points;
}

std::vector<Point3D> spline_through_points(const std::vector<Point3D>& points, std::vector<double>& knots_out,
                                           int& degree_out)
{
    const std::size_t n = points.size();
    auto as_polyline = [&]() {
        degree_out = 1;
        knots_out.clear();
        return points;
    };
    if (n < 3)
        return as_polyline();
    // Chord length parameters 0 to 1.
    std::vector<double> u(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        u[i] = u[i - 1] + distance(points[i - 1], points[i]);
    const double total = u[n - 1];
    if (!(total > 0) || !std::isfinite(total))
        return as_polyline();
    for (double& value : u)
        value /= total;
    // A cubic with the data points as knots: n + 2 control points; the two
    // extra conditions make the second derivative vanish at both ends.
    knots_out.assign(4, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i)
        knots_out.push_back(u[i]);
    knots_out.insert(knots_out.end(), 4, 1.0);
    degree_out = 3;
    const std::size_t m = n + 2;
    // Each row holds the four basis functions that are not zero at its
    // parameter: a banded system, solved in time linear in its size.
    Band_system system(m);
    std::size_t r = 0;
    system.set_row(r, basis_row(knots_out, m, 0, 0), points[0]);
    system.set_row(++r, basis_row(knots_out, m, 0, 2), Point3D{});
    for (std::size_t i = 1; i + 1 < n; ++i)
        system.set_row(++r, basis_row(knots_out, m, u[i], 0), points[i]);
    system.set_row(++r, basis_row(knots_out, m, 1, 2), Point3D{});
    system.set_row(++r, Basis_row{m - 1, {1.0, 0, 0, 0}}, points[n - 1]);
    std::vector<Point3D> controls;
    if (!system.solve(controls))
        return as_polyline();
    return controls;
}
