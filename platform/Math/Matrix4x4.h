// 4x4 float matrix for transforms and camera projections; column-major, column vectors.
#pragma once

#include <array>
#include <cassert>
#include <ostream>
#include <string>

#include "platform/Math/Quaternion.h"
#include "platform/Math/Vector3.h"
#include "platform/Math/Vector4.h"

// Points are column vectors multiplied on the right: (A * B) * p applies B first. Storage is
// column-major (element (row, col) at index col * 4 + row), the layout a renderer uploads as-is.
// A default-constructed matrix is all zeros; start from Matrix4x4::identity.
struct Matrix4x4 {
    std::array<float, 16> values{};

    constexpr Matrix4x4() = default;
    // Four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : values{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
                 c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    // Element at row, col (each 0..3).
    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return values[static_cast<std::size_t>(col * 4 + row)];
    }
    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return values[static_cast<std::size_t>(col * 4 + row)];
    }
    // Element by storage index 0..15 (col * 4 + row).
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 16);
        return values[static_cast<std::size_t>(index)];
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 16);
        return values[static_cast<std::size_t>(index)];
    }

    constexpr Vector4 GetColumn(int col) const {
        return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
    }
    constexpr Vector4 GetRow(int row) const {
        return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
    }
    constexpr void SetColumn(int col, Vector4 v) {
        for (int row = 0; row < 4; ++row) (*this)(row, col) = v[row];
    }
    constexpr void SetRow(int row, Vector4 v) {
        for (int col = 0; col < 4; ++col) (*this)(row, col) = v[col];
    }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 out;
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
                out(row, col) = sum;
            }
        }
        return out;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& m, Vector4 v) {
        return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
                m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
                m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
                m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w};
    }
    // Exact comparison.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        return a.values == b.values;
    }
    friend constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

    // Transforms a point (w = 1) and divides by the resulting w (skipped when w is 0), as a
    // projection needs.
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
        if (r.w == 0.0f) return {r.x, r.y, r.z};
        return {r.x / r.w, r.y / r.w, r.z / r.w};
    }
    // Transforms a point by the upper 3x4 part only (affine transforms; no divide).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        const auto& m = *this;
        return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
    }
    // Transforms a direction by the upper 3x3 part (no translation).
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        const auto& m = *this;
        return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
                m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
    }

    // Zero matrix when this one is singular (determinant 0 or not finite).
    Matrix4x4 inverse() const;
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 out;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) out(col, row) = (*this)(row, col);
        return out;
    }
    float determinant() const;
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static constexpr Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }

    // Translation * rotation * scale: scales first, then rotates, then moves to pos.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static constexpr Matrix4x4 Translate(Vector3 v) {
        Matrix4x4 m = identity;
        m(0, 3) = v.x;
        m(1, 3) = v.y;
        m(2, 3) = v.z;
        return m;
    }
    static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero, q, Vector3::one); }
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 m;
        m(0, 0) = s.x;
        m(1, 1) = s.y;
        m(2, 2) = s.z;
        m(3, 3) = 1.0f;
        return m;
    }

    // Projections take camera space (x right, y up, looking down +z) to clip space; after the
    // divide by w: x, y in -1..1 across the view (y up) and z in -1..1 from near to far.
    // Orthographic: the box left..right, bottom..top, near..far (camera-space z) maps onto the
    // cube, w stays 1.
    static constexpr Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                                     float zFar) {
        Matrix4x4 m;
        m(0, 0) = 2.0f / (right - left);
        m(1, 1) = 2.0f / (top - bottom);
        m(2, 2) = 2.0f / (zFar - zNear);
        m(0, 3) = -(right + left) / (right - left);
        m(1, 3) = -(top + bottom) / (top - bottom);
        m(2, 3) = -(zFar + zNear) / (zFar - zNear);
        m(3, 3) = 1.0f;
        return m;
    }
    // Perspective: fovDeg is the full vertical field of view in degrees, aspect is width over
    // height, zNear and zFar are positive distances along +z. Clip w is the camera-space z.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Object-to-world matrix of something at `from` facing `to` (+z toward the target, +y as
    // close to `up` as possible): a camera's placement. Its inverse is the world-to-camera (view)
    // matrix. Degenerate inputs fall back as in Quaternion::LookRotation.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // Four rows, five decimals, tab-separated.
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
        return os << m.ToString();
    }
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1.0f, 0.0f, 0.0f, 0.0f},
                                               {0.0f, 1.0f, 0.0f, 0.0f},
                                               {0.0f, 0.0f, 1.0f, 0.0f},
                                               {0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr Matrix4x4 Matrix4x4::zero{};
