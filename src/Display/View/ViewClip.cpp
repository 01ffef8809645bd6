/*
 * Turns cell-local points into camera space, cuts polygons at the near and far depths and projects
 * what remains to window pixels. Points pass from input through nearPoints and farPoints to
 * projected, while texture coordinates and factors go from the input sets to the stage sets and
 * back. A caller fills the input first and may use projected only when the returned count is at
 * least 3, as smaller results return before projection.
 */
#include "Display/View/ViewClip.h"

#include <algorithm>
#include <cmath>

#include "Display/View/ViewCamera.h"

namespace {

// One set of points with its optional coordinates and factors, written through a cursor that
// never passes the capacity.
struct Stage {
  // A null texCoords or factors means that value is not carried. Both stages of a step must carry
  // the same sets, because Append reads through the pointers it gets for each set it holds.
  ViewPoint* points;
  ViewTexCoord* texCoords;
  float* factors;
  int32_t count;

  // Points beyond the capacity are dropped, and the cursor stays where it is.
  void Append(const ViewPoint& p, const ViewTexCoord* uv, const float* factor) {
    if (count >= ViewClip::kCapacity) return;
    points[count] = p;
    if (texCoords != nullptr) texCoords[count] = *uv;
    if (factors != nullptr) factors[count] = *factor;
    ++count;
  }
};

// One Sutherland-Hodgman edge step against the plane z = plane. `nearSide`: inside is z > plane,
// otherwise z < plane.
void ClipEdge(const Stage& from, int32_t a, int32_t b, float plane, bool nearSide, Stage& to) {
  const ViewPoint& pa = from.points[a];
  const ViewPoint& pb = from.points[b];
  const ViewTexCoord* uvA = from.texCoords ? &from.texCoords[a] : nullptr;
  const ViewTexCoord* uvB = from.texCoords ? &from.texCoords[b] : nullptr;
  const float* fA = from.factors ? &from.factors[a] : nullptr;
  const float* fB = from.factors ? &from.factors[b] : nullptr;
  // Both tests are strict, so a point exactly on the plane is neither inside nor outside.
  auto inside = [&](float z) { return nearSide ? z > plane : z < plane; };
  auto outside = [&](float z) { return nearSide ? z < plane : z > plane; };

  auto cross = [&](const ViewPoint& in, const ViewPoint& out, const ViewTexCoord* uvIn,
                   const ViewTexCoord* uvOut, const float* fIn, const float* fOut) {
    // The two depths lie on opposite sides of the plane, so the difference is not 0. With in.z
    // 1.4375, out.z -0.5625 and a plane at 0.4375, k is 0.5 and d is 1, so the result lies
    // halfway.
    const float k = 1.0f / (in.z - out.z);
    const float d = plane - out.z;
    const ViewPoint c{(in.x - out.x) * d * k + out.x, (in.y - out.y) * d * k + out.y, plane};
    ViewTexCoord uv{0.0f, 0.0f};
    if (uvIn != nullptr) {
      uv.u = (uvIn->u - uvOut->u) * d * k + uvOut->u;
      uv.v = (uvIn->v - uvOut->v) * d * k + uvOut->v;
    }
    float factor = 0.0f;
    if (fIn != nullptr) factor = (*fIn - *fOut) * d * k + *fOut;
    to.Append(c, &uv, &factor);
  };

  // A point on the plane is kept once and starts no crossing, which would only repeat it.
  if (pa.z == plane) {
    to.Append(pa, uvA, fA);
    return;
  }
  if (inside(pa.z)) {
    to.Append(pa, uvA, fA);
    if (outside(pb.z)) cross(pa, pb, uvA, uvB, fA, fB);
  } else if (inside(pb.z)) {
    // The inside point goes first here too, so an edge shared by two polygons is cut at the same
    // spot whichever way it is walked.
    cross(pb, pa, uvB, uvA, fB, fA);
  }
}

}  // namespace

// Gives the cell's corner as the distance to the right in out[0] and the depth in out[1]. The cell
// is counted from cameraCell, which is why only the fractions of the eye position are subtracted:
// facing 0 with a y fraction of 0.979 puts row offset -2 at depth 2.979.
void ViewClip::CellToCamera(const ViewCamera& camera, int32_t cellX, int32_t cellY, float out[2]) {
  const float fx = ViewCamera::Frac(camera.cameraPos[0]);
  const float fy = ViewCamera::Frac(camera.cameraPos[1]);
  const float cx = static_cast<float>(cellX);
  const float cy = static_cast<float>(cellY);
  switch (camera.facingCase) {
    case 0:
      out[0] = cx - fx;
      out[1] = fy - cy;
      break;
    case 1:
      out[0] = fy - cy;
      out[1] = fx - cx;
      break;
    case 2:
      out[0] = fx - cx;
      out[1] = cy - fy;
      break;
    case 3:
      out[0] = cy - fy;
      out[1] = cx - fx;
      break;
    default:
      // The general rotation; the four cases above are the same formula with dirR and dirQ at 0, 1
      // or -1.
      out[0] = camera.dirQ * (cy - fy) + camera.dirR * (cx - fx);
      out[1] = camera.dirQ * (cx - fx) - camera.dirR * (cy - fy);
      break;
  }
}

// Writes x and z only; the caller must set the height in out.y.
void ViewClip::CellPointToCamera(const ViewCamera& camera, int32_t cellX, int32_t cellY,
                                 const ViewPoint& local, ViewPoint& out) {
  float corner[2];
  CellToCamera(camera, cellX, cellY, corner);
  const float a = corner[0];
  const float b = corner[1];
  switch (camera.facingCase) {
    case 0:
      out.x = local.x + a;
      out.z = b - local.z;
      break;
    case 1:
      out.x = a - local.z;
      out.z = b - local.x;
      break;
    case 2:
      out.x = a - local.x;
      out.z = local.z + b;
      break;
    case 3:
      out.x = local.z + a;
      out.z = local.x + b;
      break;
    default: {
      // The offset and the local point are added before the rotation, so corner is not needed in
      // this case.
      const float dx = (static_cast<float>(cellX) - ViewCamera::Frac(camera.cameraPos[0])) + local.x;
      const float dy = (static_cast<float>(cellY) - ViewCamera::Frac(camera.cameraPos[1])) + local.z;
      out.x = dx * camera.dirR + dy * camera.dirQ;
      out.z = dx * camera.dirQ - dy * camera.dirR;
      break;
    }
  }
}

int32_t ViewClip::ClipQuad(const ViewCamera& camera) {
  return Clip(camera, 4, kPointsOnly);
}

int32_t ViewClip::ClipPolygonUV(const ViewCamera& camera, int32_t count) {
  // The limit keeps reads inside the input arrays. A count of 0 passes through Clip without
  // entering its loop, so the modulo by the count is not reached.
  return Clip(camera, std::clamp(count, 0, kCapacity), kTexCoords);
}

int32_t ViewClip::ClipQuadUVLit(const ViewCamera& camera) {
  return Clip(camera, 4, kTexCoords | kFactors);
}

int32_t ViewClip::Clip(const ViewCamera& camera, int32_t count, int carry) {
  workCount = count;
  const bool withUV = (carry & kTexCoords) != 0;
  const bool withFactors = (carry & kFactors) != 0;

  const Stage source{input.data(), withUV ? inputTexCoords.data() : nullptr,
                     withFactors ? inputFactors.data() : nullptr, count};
  Stage nearStage{nearPoints.data(), withUV ? stageTexCoords.data() : nullptr,
                  withFactors ? stageFactors.data() : nullptr, 0};
  // A convex polygon gains at most one point at each plane, so a quad can grow to 5 points here
  // and 6 after the far stage.
  for (int32_t i = 0; i < source.count; ++i) {
    ClipEdge(source, i, (i + 1) % source.count, camera.nearClipDepth, true, nearStage);
  }
  if (nearStage.count < 3) return nearStage.count;

  // The far stage writes its coordinates back into the input sets, in step with the points.
  Stage farStage{farPoints.data(), withUV ? inputTexCoords.data() : nullptr,
                 withFactors ? inputFactors.data() : nullptr, 0};
  // The near stage has already copied the input coordinates, so they can be overwritten. A second
  // clip therefore needs its texture coordinates and factors filled in again.
  for (int32_t i = 0; i < nearStage.count; ++i) {
    ClipEdge(nearStage, i, (i + 1) % nearStage.count, camera.farDepth, false, farStage);
  }
  if (farStage.count < 3) return farStage.count;

  for (int32_t i = 0; i < farStage.count; ++i) {
    const ViewPoint& p = farPoints[i];
    // The near stage leaves no depth below nearClipDepth, so the divisor is above 0.
    const float s = camera.focalLength / p.z;
    // Heights grow upward and rows downward, hence the minus before p.y. With a focal length of
    // 658 in a 760 pixel view, x = 1 at depth 2 lands at 329 + 380 = 709. The depth is kept in z.
    projected[i] = ViewPoint{p.x * s - camera.projOffsetX, -camera.projOffsetY - p.y * s, p.z};
  }
  return farStage.count;
}
