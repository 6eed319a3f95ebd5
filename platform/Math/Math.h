// The engine's maths types in one include.
#pragma once

#include "platform/Math/Bounds.h"
#include "platform/Math/Color.h"
#include "platform/Math/Mathf.h"
#include "platform/Math/Matrix4x4.h"
#include "platform/Math/Plane.h"
#include "platform/Math/Quaternion.h"
#include "platform/Math/Ray.h"
#include "platform/Math/Rect.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector2Int.h"
#include "platform/Math/Vector3.h"
#include "platform/Math/Vector3Int.h"
#include "platform/Math/Vector4.h"
