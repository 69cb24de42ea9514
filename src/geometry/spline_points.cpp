#include "geometry/spline_points.h"

#include "geometry/curve_points.h"

#include <algorithm>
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
    if (n < 3) {
        degree_out = 1;
        knots_out.clear();
        return points;
    }
    // Chord length parameters 0 to 1.
    std::vector<double> u(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        u[i] = u[i - 1] + distance(points[i - 1], points[i]);
    const double total = u[n - 1];
    if (!(total > 0) || !std::isfinite(total)) {
        degree_out = 1;
        knots_out.clear();
        return points;
    }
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
    // Solve for the control points through the basis functions' values at
    // every parameter: a banded system, solved densely for its rows of
    // at most four values by Gaussian elimination on a band of width 7.
    std::vector<std::vector<double>> a(m, std::vector<double>(m, 0.0));
    std::vector<Point3D> rhs(m);
    auto basis_row = [&](double t, int derivative, std::vector<double>& row) {
        // Basis functions (or their second derivatives) at t by Cox-de Boor.
        const auto& k = knots_out;
        const std::size_t count = m;
        std::vector<double> n0(count + 3, 0.0);
        std::size_t span = 3;
        while (span + 1 < count && !(t < k[span + 1]))
            ++span;
        for (std::size_t i = 0; i + 1 < k.size(); ++i)
            n0[i] = (i == span) ? 1.0 : 0.0;
        std::vector<std::vector<double>> levels{n0};
        for (int p = 1; p <= 3; ++p) {
            std::vector<double> next(k.size(), 0.0);
            for (std::size_t i = 0; i + static_cast<std::size_t>(p) + 1 < k.size(); ++i) {
                const double d1 = k[i + static_cast<std::size_t>(p)] - k[i];
                const double d2 = k[i + static_cast<std::size_t>(p) + 1] - k[i + 1];
                const auto& prev = levels.back();
                double value = 0;
                if (d1 > 0)
                    value += (t - k[i]) / d1 * prev[i];
                if (d2 > 0)
                    value += (k[i + static_cast<std::size_t>(p) + 1] - t) / d2 * prev[i + 1];
                next[i] = value;
            }
            levels.push_back(next);
        }
        row.assign(m, 0.0);
        if (derivative == 0) {
            for (std::size_t i = 0; i < m; ++i)
                row[i] = levels[3][i];
            return;
        }
        // Second derivative of degree 3 from degree 1 functions.
        for (std::size_t i = 0; i < m; ++i) {
            auto first = [&](std::size_t j) {
                const double d1 = k[j + 2] - k[j];
                const double d2 = k[j + 3] - k[j + 1];
                double value = 0;
                if (d1 > 0)
                    value += 2 * levels[1][j] / d1;
                if (j + 1 < k.size() && d2 > 0)
                    value -= 2 * levels[1][j + 1] / d2;
                return value;
            };
            const double d1 = k[i + 3] - k[i];
            const double d2 = k[i + 4] - k[i + 1];
            double value = 0;
            if (d1 > 0)
                value += 3 * first(i) / d1;
            if (d2 > 0)
                value -= 3 * first(i + 1) / d2;
            row[i] = value;
        }
    };
    std::vector<double> row;
    std::size_t r = 0;
    basis_row(0, 0, row);
    a[r] = row;
    rhs[r++] = points[0];
    basis_row(0, 2, row);
    a[r] = row;
    rhs[r++] = Point3D{};
    for (std::size_t i = 1; i + 1 < n; ++i) {
        basis_row(u[i], 0, row);
        a[r] = row;
        rhs[r++] = points[i];
    }
    basis_row(1, 2, row);
    a[r] = row;
    rhs[r++] = Point3D{};
    basis_row(1, 0, row);
    row.assign(m, 0.0);
    row[m - 1] = 1.0;
    a[r] = row;
    rhs[r++] = points[n - 1];
    // Gaussian elimination with partial pivoting.
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t i = col + 1; i < m && i < col + 8; ++i)
            if (std::fabs(a[i][col]) > std::fabs(a[pivot][col]))
                pivot = i;
        std::swap(a[col], a[pivot]);
        std::swap(rhs[col], rhs[pivot]);
        if (a[col][col] == 0) {
            degree_out = 1;
            knots_out.clear();
            return points;
        }
        for (std::size_t i = col + 1; i < m && i < col + 8; ++i) {
            const double f = a[i][col] / a[col][col];
            if (f == 0)
                continue;
            for (std::size_t j = col; j < m && j < col + 8; ++j)
                a[i][j] -= f * a[col][j];
            rhs[i] =
                make_point3D(rhs[i].x - f * rhs[col].x, rhs[i].y - f * rhs[col].y, rhs[i].z - f * rhs[col].z);
        }
    }
    std::vector<Point3D> controls(m);
    for (std::size_t i = m; i-- > 0;) {
        Point3D sum = rhs[i];
        for (std::size_t j = i + 1; j < m && j < i + 8; ++j)
            sum = make_point3D(sum.x - a[i][j] * controls[j].x, sum.y - a[i][j] * controls[j].y,
                               sum.z - a[i][j] * controls[j].z);
        controls[i] = make_point3D(sum.x / a[i][i], sum.y / a[i][i], sum.z / a[i][i]);
    }
    return controls;
}
