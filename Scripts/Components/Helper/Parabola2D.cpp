#include "Components/Helper/Parabola2D.h"

Parabola2D::Parabola2D(float a_, float b_, float c_, float length)
    : a(a_), b(b_), c(c_), Length(length) {
    setMetadata();
}

Parabola2D::Parabola2D(Vector2 A, Vector2 B, Vector2 C) {
    float x1 = A.x, x2 = B.x, x3 = C.x;
    const float y1 = A.y, y2 = B.y, y3 = C.y;
    float den = (x3 - x2) * (x1 - x2) * (x1 - x3);
    if (den == 0) {
        x1 += 0.00001f;
        x2 += 0.00002f;
        x3 += 0.00003f;
        den = (x3 - x2) * (x1 - x2) * (x1 - x3);
    }
    a = ((y1 - y2) * x3 + (y3 - y1) * x2 + (y2 - y3) * x1) / den;
    b = -((y1 - y2) * x3 * x3 + (y3 - y1) * x2 * x2 + (y2 - y3) * x1 * x1) / den;
    // With this `den` the numerator of c takes the other sign, or the curve misses the points
    // whenever it does not pass through x = 0 at height 0.
    c = -((x2 - x3) * y1 * x2 * x3 + x1 * x1 * (y3 * x2 - y2 * x3) +
          x1 * (y2 * x3 * x3 - y3 * x2 * x2)) /
        den;
    setMetadata();
    Length = Vector2::Distance(A, C);
}

void Parabola2D::setMetadata() {
    // A line has no vertex; its height at 0 keeps the bulge finite.
    E.x = a == 0 ? 0 : -b / (2 * a);
    E.y = f(E.x);
}
