/*
 * Builds the table of sixty sloped pieces once and hands out references into it. MakeModels turns
 * model numbers into bank and corner bits for Build, or calls the ramp and raised-corner helpers
 * directly; these work out corner points in a unit cell and append them through AddFace. Every
 * face lists its corners clockwise seen from above, and a new shape must do the same to match the
 * winding of the rest. Corners and edges are both numbered clockwise, so modulo 4 adding 1 gives
 * the next, 2 the opposite and 3 the previous one.
 */
#include "Display/View/TerrainModel.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

// Lengths are in cells, whose side is 1: a bank rises to 0.38672 over an inset of 0.29785.
constexpr float kBankTop = 0.38672f;
constexpr float kTerrainModelInset = 0.29785f;
constexpr float kRampTop = 0.71387f;
// Close to the slope length of a bank, sqrt(0.29785^2 + 0.38672^2) = 0.488, so v runs down the
// slope at about the scale u has along the edge.
constexpr float kFootV = 0.48804f;
// The two add up to 1 and lie close to the inset and to 1 minus the inset, so u follows the
// position along the edge where a mitre shortens the top.
constexpr float kMitreLow = 0.29761f;
constexpr float kMitreHigh = 0.70239f;

// Corners clockwise seen from above: NW, NE, SE, SW.
constexpr float kCornerX[4] = {0.0f, 1.0f, 1.0f, 0.0f};
constexpr float kCornerZ[4] = {0.0f, 0.0f, 1.0f, 1.0f};
enum { kTerrainModelNW = 0, kTerrainModelNE = 1, kTerrainModelSE = 2, kTerrainModelSW = 3 };

// Edges clockwise: edge e runs from corner e to corner e + 1 (north, east, south, west).
enum { kTerrainModelNorth = 0, kTerrainModelEast = 1, kTerrainModelSouth = 2, kTerrainModelWest = 3 };

struct Vec {
  float x;
  float z;
};

// The mask wraps the number, so callers may pass corner + 1 to corner + 3 unreduced: CornerAt(4)
// is NW again.
Vec CornerAt(int32_t corner) {
  return Vec{kCornerX[corner & 3], kCornerZ[corner & 3]};
}

// Unit direction of edge e from its start to its end, and its normal into the cell.
Vec EdgeDirection(int32_t edge) {
  const Vec a = CornerAt(edge);
  const Vec b = CornerAt(edge + 1);
  return Vec{b.x - a.x, b.z - a.z};
}

// For the north edge the direction (1, 0) gives (0, 1), which points south into the cell.
Vec Inward(int32_t edge) {
  const Vec d = EdgeDirection(edge);
  // Clockwise from above with z south: the inside lies to the right of the direction of travel.
  return Vec{-d.z, d.x};
}

TerrainModel::Corner At(Vec p, float h, float u, float v) {
  return TerrainModel::Corner{p.x, h, p.z, u, v};
}

// Both arrays are fixed, so callers must keep to 4 corners a face and kMaxFaces faces a model.
// Model 31 fills all 8, with four corner pieces of two faces each.
void AddFace(TerrainModel& model, std::initializer_list<TerrainModel::Corner> corners) {
  TerrainModel::Face& face = model.faces[model.faceCount++];
  face.cornerCount = static_cast<int32_t>(corners.size());
  int32_t i = 0;
  for (const TerrainModel::Corner& c : corners) face.corners[i++] = c;
}

// edges: bit e set for a bank on edge e (clockwise numbering).
void AddBank(TerrainModel& model, int32_t edge, uint32_t edges) {
  const Vec s = CornerAt(edge);
  const Vec t = CornerAt(edge + 1);
  const Vec d = EdgeDirection(edge);
  const Vec n = Inward(edge);
  // A bank on an adjoining edge shares a corner with this one, so both tops are pulled back to a
  // common point. With banks north and east, the north bank's end top moves from (1, 0.29785) to
  // (0.70215, 0.29785), which is also where the east bank's start top lands.
  const bool endMitred = (edges & (1u << ((edge + 1) & 3))) != 0;
  const bool startMitred = (edges & (1u << ((edge + 3) & 3))) != 0;
  Vec endTop{t.x + n.x * kTerrainModelInset, t.z + n.z * kTerrainModelInset};
  if (endMitred) endTop = Vec{endTop.x - d.x * kTerrainModelInset, endTop.z - d.z * kTerrainModelInset};
  Vec startTop{s.x + n.x * kTerrainModelInset, s.z + n.z * kTerrainModelInset};
  if (startMitred)
    startTop = Vec{startTop.x + d.x * kTerrainModelInset, startTop.z + d.z * kTerrainModelInset};
  AddFace(model, {At(s, 0.0f, 1.0f, kFootV), At(t, 0.0f, 0.0f, kFootV),
                  At(endTop, kBankTop, endMitred ? kMitreLow : 0.0f, 0.0f),
                  At(startTop, kBankTop, startMitred ? kMitreHigh : 1.0f, 0.0f)});
}

// The cell corner stays at height 0 while p1, q and p2 lie at bank height, so two triangles rise
// from c and fold along the line from c to q. For NW, p1 is (0.29785, 0), q is (0.29785, 0.29785)
// and p2 is (0, 0.29785).
void AddCornerPiece(TerrainModel& model, int32_t corner) {
  const Vec c = CornerAt(corner);
  const Vec out = EdgeDirection(corner);           // the edge leaving c clockwise
  const Vec in = EdgeDirection((corner + 3) & 3);  // the edge arriving at c
  const Vec p1{c.x + out.x * kTerrainModelInset, c.z + out.z * kTerrainModelInset};
  const Vec p2{c.x - in.x * kTerrainModelInset, c.z - in.z * kTerrainModelInset};
  const Vec q{c.x + out.x * kTerrainModelInset - in.x * kTerrainModelInset,
              c.z + out.z * kTerrainModelInset - in.z * kTerrainModelInset};
  // On the fold each triangle uses the u values of a mitred bank end: 0 and kMitreLow here, 1 and
  // kMitreHigh in the next face.
  AddFace(model, {At(c, 0.0f, 0.0f, kFootV), At(p1, kBankTop, 0.0f, 0.0f), At(q, kBankTop, kMitreLow, 0.0f)});
  AddFace(model,
          {At(q, kBankTop, kMitreHigh, 0.0f), At(p2, kBankTop, 1.0f, 0.0f), At(c, 0.0f, 1.0f, kFootV)});
}

void AddRamp(TerrainModel& model, int32_t edge) {
  const int32_t opposite = (edge + 2) & 3;
  AddFace(model, {At(CornerAt(edge), kRampTop, 0.0f, 0.0f), At(CornerAt(edge + 1), kRampTop, 1.0f, 0.0f),
                  At(CornerAt(opposite), 0.0f, 1.0f, 1.0f), At(CornerAt(opposite + 1), 0.0f, 0.0f, 1.0f)});
}

// The split runs through the raised corner, so both triangles slope; the other diagonal would
// leave one lying flat at height 0.
void AddRaisedCorner(TerrainModel& model, int32_t corner) {
  const Vec c = CornerAt(corner);
  const Vec p1 = CornerAt(corner + 1);
  const Vec p2 = CornerAt(corner + 2);
  const Vec p3 = CornerAt(corner + 3);
  AddFace(model, {At(c, kRampTop, 0.0f, 0.0f), At(p2, 0.0f, 1.0f, 1.0f), At(p3, 0.0f, 0.0f, 1.0f)});
  AddFace(model, {At(c, kRampTop, 1.0f, 0.0f), At(p1, 0.0f, 1.0f, 1.0f), At(p2, 0.0f, 0.0f, 1.0f)});
}

// Here the split joins the low corner to its opposite, p1; the other diagonal would leave a level
// triangle at the top.
void AddThreeRaised(TerrainModel& model, int32_t low) {
  const Vec p0 = CornerAt(low + 1);
  const Vec p1 = CornerAt(low + 2);
  const Vec p2 = CornerAt(low + 3);
  const Vec p3 = CornerAt(low);
  AddFace(model, {At(p0, kRampTop, 0.0f, 0.0f), At(p1, kRampTop, 1.0f, 0.0f), At(p3, 0.0f, 0.0f, 1.0f)});
  AddFace(model, {At(p1, kRampTop, 0.0f, 0.0f), At(p2, kRampTop, 1.0f, 0.0f), At(p3, 0.0f, 1.0f, 1.0f)});
}

// The model numbers' masks use their own bit orders: banks bit 0 north, 1 west, 2 south, 3 east;
// corners bit 0 NW, 1 SW, 2 SE, 3 NE.
constexpr int32_t kBankBitEdge[4] = {kTerrainModelNorth, kTerrainModelWest, kTerrainModelSouth,
                                     kTerrainModelEast};
constexpr int32_t kCornerBitCorner[4] = {kTerrainModelNW, kTerrainModelSW, kTerrainModelSE, kTerrainModelNE};

void Build(TerrainModel& model, uint32_t bankBits, uint32_t cornerBits) {
  // All edges must be gathered before the first bank is added, because AddBank looks at both
  // neighbours to choose its mitres. Bank bits 3 (north and west) become edge bits 0 and 3, so
  // edges is 9.
  uint32_t edges = 0;
  for (int32_t bit = 0; bit < 4; ++bit) {
    if ((bankBits & (1u << bit)) != 0) edges |= 1u << kBankBitEdge[bit];
  }
  for (int32_t bit = 0; bit < 4; ++bit) {
    if ((bankBits & (1u << bit)) != 0) AddBank(model, kBankBitEdge[bit], edges);
  }
  for (int32_t bit = 0; bit < 4; ++bit) {
    if ((cornerBits & (1u << bit)) != 0) AddCornerPiece(model, kCornerBitCorner[bit]);
  }
}

std::array<TerrainModel, TerrainModel::kCount> MakeModels() {
  // The bank and corner bits of the mixed models' table.
  constexpr uint32_t N = 1, W = 2, S = 4, E = 8;
  constexpr uint32_t cNW = 1, cSW = 2, cSE = 4, cNE = 8;
  std::array<TerrainModel, TerrainModel::kCount> models{};
  // Numbers 0 and 16 are skipped and keep a faceCount of 0, which makes them empty models.
  for (int32_t m = 1; m <= 15; ++m) Build(models[m], static_cast<uint32_t>(m), 0);
  for (int32_t m = 17; m <= 31; ++m) Build(models[m], 0, static_cast<uint32_t>(m - 16));
  const struct {
    int32_t number;
    uint32_t banks;
    uint32_t corners;
  } mixed[] = {
      {32, S | E, cNW}, {33, N, cSE}, {34, N, cSW}, {35, N, cSE | cSW},
      {36, N | E, cSW}, {37, W, cNE}, {38, W, cSE}, {39, W, cNE | cSE},
      {40, N | W, cSE}, {41, S, cNW}, {42, S, cNE}, {43, S, cNE | cNW},
      {44, S | W, cNE}, {45, E, cSW}, {46, E, cNW}, {47, E, cNW | cSW},
  };
  for (const auto& m : mixed) Build(models[m.number], m.banks, m.corners);
  const int32_t rampEdges[4] = {kTerrainModelNorth, kTerrainModelWest, kTerrainModelSouth, kTerrainModelEast};
  const int32_t raised[4] = {kTerrainModelNW, kTerrainModelSW, kTerrainModelSE, kTerrainModelNE};
  // Each entry is the one corner left at height 0, so model 56 has SW low and the other three
  // corners raised.
  const int32_t low[4] = {kTerrainModelSW, kTerrainModelSE, kTerrainModelNE, kTerrainModelNW};
  for (int32_t i = 0; i < 4; ++i) {
    AddRamp(models[48 + i], rampEdges[i]);
    AddRaisedCorner(models[52 + i], raised[i]);
    AddThreeRaised(models[56 + i], low[i]);
  }
  return models;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const TerrainModel& TerrainModel::Get(int32_t number) {
  static const std::array<TerrainModel, kCount> models = MakeModels();
  if (number < 0 || number >= kCount) return models[0];
  return models[static_cast<size_t>(number)];
}
