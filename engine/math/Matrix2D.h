// A 2D affine transform (rotation, scale, translation), used to place nodes on screen.
#pragma once

#include <cmath>

#include "engine/math/Angles.h"
#include "engine/math/Vector2.h"

// Maps points between spaces by a 2x2 part and a translation. The fields are listed column by
// column, which is the order the brace lists below fill them in; a default matrix is the identity.
struct Matrix2D {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Matrix2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise in a y-up space, in degrees.
    static Matrix2D Rotation(float degrees) {
        const float r = DegreesToRadians(degrees);
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The right-hand matrix acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)).
    Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
                b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as suits velocities and gravity.
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    Matrix2D Inverse() const {
        const float det = Determinant();
        // A zero scale cannot be undone; returning the identity avoids a division by zero.
        if (det == 0) {
            return {};
        }
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};
