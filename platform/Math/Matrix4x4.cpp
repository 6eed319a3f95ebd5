// 4x4 matrix: inverse and determinant (through glm), transforms and camera projections.
#include "platform/Math/Matrix4x4.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace {

// Both layouts are column-major, so the 16 floats copy straight across.
glm::mat4 ToGlm(const Matrix4x4& m) {
    return glm::make_mat4(m.values.data());
}

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 m;
    std::memcpy(m.values.data(), glm::value_ptr(g), sizeof m.values);
    return m;
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = ToGlm(*this);
    const float det = glm::determinant(g);
    if (det == 0.0f || !std::isfinite(det)) return zero;
    return FromGlm(glm::inverse(g));
}

float Matrix4x4::determinant() const {
    return glm::determinant(ToGlm(*this));
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    // Columns are the rotated, scaled basis vectors; the last column is the translation.
    const Vector3 x = rot * Vector3(scale.x, 0.0f, 0.0f);
    const Vector3 y = rot * Vector3(0.0f, scale.y, 0.0f);
    const Vector3 z = rot * Vector3(0.0f, 0.0f, scale.z);
    return {Vector4(x.x, x.y, x.z, 0.0f), Vector4(y.x, y.y, y.z, 0.0f),
            Vector4(z.x, z.y, z.z, 0.0f), Vector4(pos.x, pos.y, pos.z, 1.0f)};
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    // z_clip = a z + b with w_clip = z: z = near -> -1, z = far -> +1 after the divide.
    m(2, 2) = (zFar + zNear) / (zFar - zNear);
    m(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    m(3, 2) = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

std::string Matrix4x4::ToString() const {
    std::string out;
    char buffer[128];
    for (int row = 0; row < 4; ++row) {
        std::snprintf(buffer, sizeof buffer, "%.5f\t%.5f\t%.5f\t%.5f\n",
                      static_cast<double>((*this)(row, 0)), static_cast<double>((*this)(row, 1)),
                      static_cast<double>((*this)(row, 2)), static_cast<double>((*this)(row, 3)));
        out += buffer;
    }
    return out;
}
