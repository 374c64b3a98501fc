#pragma once

struct tpoly;
struct Tmypoi;

// An affine map of drawing space: x' = m0·x + m1·y + m2·z + m3, and the same
// for y' (m4…m7) and z' (m8…m11). Block references and object coordinate
// systems both place points through one of these.
struct DxfTransform {
    double m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

    static DxfTransform translation(double x, double y, double z);
    static DxfTransform scaling(double sx, double sy, double sz);
    static DxfTransform rotationZ(double degrees);
    // The object coordinate system of extrusion (nx, ny, nz), by the DXF
    // arbitrary-axis rule; the identity for a zero vector.
    static DxfTransform fromExtrusion(double nx, double ny, double nz);

    // This map applied after inner: (this ∘ inner).
    DxfTransform after(const DxfTransform& inner) const;
    void apply(double& x, double& y, double& z) const
    {
        const double nx = m[0] * x + m[1] * y + m[2] * z + m[3];
        const double ny = m[4] * x + m[5] * y + m[6] * z + m[7];
        const double nz = m[8] * x + m[9] * y + m[10] * z + m[11];
        x = nx;
        y = ny;
        z = nz;
    }
    void apply(double& x, double& y) const
    {
        double z = 0;
        apply(x, y, z);
    }
    bool isIdentity() const;
    // How the map changes lengths and directions in the drawing plane: the
    // mean scale, the angle the x axis turns by (degrees) and whether it
    // mirrors.
    double planeScale() const;
    double planeAngle() const;
    bool mirrors() const;
};

// (0, 0, 1) and (0, 0, −1): object coordinates that need no placing (the
// negative one keeps the mirroring each entity kind applies itself).
bool dxfPlainExtrusion(double nx, double ny, double nz);

// The entity kinds whose points are object coordinates.
bool dxfHasObjectCoordinates(const tpoly& p);

// Places an entity read in object coordinates into the drawing plane when
// its extrusion is tilted; arcs become plain points then (a tilted circle is
// seen as an ellipse).
void dxfPlaceObjectCoordinates(tpoly& p);

// Copies an INSERT makes: its columns and rows, each at least 1.
int dxfInsertColumns(const tpoly& insert);
int dxfInsertRows(const tpoly& insert);

// Block space (base point already subtracted) into the space of the INSERT:
// scale, column/row offset, rotation, insertion point, then the INSERT's
// object coordinates.
DxfTransform dxfInsertTransform(const tpoly& insert, int column, int row);
