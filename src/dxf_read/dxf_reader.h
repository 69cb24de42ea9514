#pragma once

#include "database/drawn_extents.h"
#include "dxf_read/dxf_read_exception.h"
#include "dxf_read/extended/annotation_styles.h"
#include "dxf_read/extended/blocks/block_library.h"
#include "dxf_read/extended/counted_reports.h"
#include "dxf_read/extended/drawing_units.h"
#include "dxf_read/layer_name_index.h"
#include "dxf_read/message_list.h"
#include "dxf_read/pairs/dxf_line_source.h"
#include "dxf_read/read_options.h"
#include "entities/text_layout/text_placement.h"
#include "geometry/point3d.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Attrib_;
class Image_;
struct Mleader_groups;
struct Mleader_leader;
class Wipeout_;
class DXF_Entity;
struct Line_style;
class DXF_Layer;
class abstract_entity;

// The layers of a drawing, in file order, owned.
using Layer_sequence = std::vector<std::unique_ptr<DXF_Layer>>;

// A VERTEX of a mesh: its place, flags (70) and numbers (71 to 74).
struct Mesh_vertex {
    Point3D at;
    std::int32_t flags = 0;
    std::array<std::int32_t, 4> numbers{};
};

// Thrown by the value conversions of the extended reading when a value is no
// number even by the lenient rules: the pair loop passes the pair over, so the
// field keeps its default, and the read goes on. Counted where thrown.
struct Unconvertible_value {};

// The data ended (or its next group code could not be read) inside an
// entity or a section: the extended reading keeps what it read and ends there.
class File_ends_early : public DXF_read_exception {
public:
    using DXF_read_exception::DXF_read_exception;
};

// The entity classes read_simple_entity builds.
enum class Simple_entity_kind { point, text, line, circle, arc, face3d };

// Reads one ASCII DXF file into layers of entities. Created for one file, used
// for one read_file, then asked for its results and destroyed.
//
// Operations are grouped by what they do: pairs (dxf_reader.cpp, over the
// sources in pairs/), sections, header and tables (dxf_sections.cpp),
// entities (dxf_entities.cpp), the whole read (dxf_read_driver.cpp), and the
// extended reading of later types and blocks (extended/).
class DXF_Reader {
public:
    // Opens the file for reading only; throws Io_error with the system's text
    // when it cannot. Resets the progress bar to the file's size.
    explicit DXF_Reader(const std::string& file_name);
    // Reads bytes in memory as if they were a file; they must outlive the
    // reader. The name stands for them in messages.
    explicit DXF_Reader(std::span<const char> bytes, std::string name = "(memory)");
    ~DXF_Reader();
    DXF_Reader(const DXF_Reader&) = delete;
    DXF_Reader& operator=(const DXF_Reader&) = delete;

    // --- Lines and pairs -------------------------------------------------

    bool fill_buffer() { return source_.fill_buffer(); }
    bool next_line() { return source_.next_line(); }

    // Reads a pair (or takes the one put back) and returns its code, or -2
    // when no pair could be read. The value stays in the line.
    std::int32_t next_group_code();

    std::string current_value() const { return std::string(source_.line()); }
    // The value without a copy; valid until the next read.
    std::string_view current_value_view() const { return source_.line(); }
    // Throw DXF_read_exception with the line number when the value does not
    // convert; reading can go on with the next pair.
    double value_as_real() const;
    std::int32_t value_as_integer() const;

    // False (code negative) when no pair could be read; the value is only
    // set for a code of 0 or more.
    bool next_pair(std::int32_t& code, std::string& value);
    bool next_real_pair(std::int32_t& code, double& real);
    // x from the next group 10, y from the pair after it; z untouched.
    bool next_point(Point3D& point);

    // Puts one pair back: the next next_group_code returns it unread.
    void push_back_pair(std::int32_t code, std::string_view text);
    void mark_position() { source_.mark_position(); }
    void rewind_to_mark() { source_.rewind_to_mark(); }

    std::int32_t status() const { return source_.status(); }
    std::int32_t group_code() const { return group_code_; }
    std::int64_t line_number() const { return source_.line_number(); }

    // --- Options ------------------------------------------------------------

    void set_read_options(const Read_options& options) { options_ = options; }
    const Read_options& read_options() const { return options_; }

    // --- Sections, header and tables --------------------------------------

    // Where the names of passed-over content go, one line each; not owned,
    // may be null.
    void set_message_list(Message_list* list) { message_list_ = list; }

    bool find_section(std::string_view name);
    bool read_header();
    bool read_tables();
    bool read_table_entries();
    bool read_layer_table();
    bool read_vport_table();
    // Index of the first layer of exactly that name, or -1.
    int find_layer(std::string_view name) const;

    // --- Entities ----------------------------------------------------------

    // With a reference, the groups of an INSERT beyond the staging record's
    // go there too.
    bool read_entity_pairs(abstract_entity& staging, Block_reference* reference = nullptr);
    std::optional<abstract_entity> read_entity_and_layer(int& layer_index,
                                                         Block_reference* reference = nullptr);
    bool read_simple_entity(Simple_entity_kind kind);
    bool read_insert();
    bool read_polyline();
    bool read_entities();

    // Files the polyline, split into open pieces of at most
    // max_polyline_vertices when longer (then raising the split message).
    // bulges: one per vertex, or empty.
    void file_polyline(int layer_index, const std::vector<Point3D>& vertices,
                       const std::vector<double>& bulges, std::int32_t colour, bool closed);

    // Every entity read goes through here into its layer (by index, as
    // layer_for_entity finds it); while the BLOCKS section is read, into the
    // block being read.
    void file_entity(int layer_index, std::unique_ptr<DXF_Entity> entity);

    // --- Blocks (extended reading only; extended/dxf_blocks.cpp) ------------

    // The BLOCKS section, read with the entities loop into block definitions.
    bool read_blocks();
    // A DIMENSION or ACAD_TABLE: its block drawn where it stands.
    bool read_block_at_origin(std::string_view type);
    // Draws the referenced block into the layers, or keeps the reference
    // with the block being read.
    void show_block(int layer_index, Block_reference reference);

    // The layer index of an entity on layer "0" inside a block.
    static constexpr int block_layer_zero = -1;
    // A block nested deeper than this is cut there.
    static constexpr int max_block_depth = 16;

    bool create_missing_layers() const { return create_missing_layers_; }
    void set_create_missing_layers(bool create) { create_missing_layers_ = create; }

    // --- The extended reading of the file as a whole (extended/file_order.cpp)

    // Reads the sections in the order the file gives them, up to the EOF pair.
    void read_sections_in_file_order();
    // Ends the read when the data ended inside what started at line start
    // ("LINE", "the ENTITIES section"); returns when it has not ended.
    void end_if_data_ended(std::string_view inside, std::int64_t start) const;
    // Where a line of the input lies, as messages name it: its line, or in a
    // binary file the byte offset of its pair.
    std::string position_text(std::int64_t line) const;
    // Turns a binary file into the text of its pairs and reads that instead.
    void read_binary_as_text();
    // Tells the damage of a binary file that the read itself did not meet.
    void report_binary_damage() const;

    // --- The whole read and its results ------------------------------------

    bool read_file();
    // The extents to fit: in the classic reading the header's (or, without
    // them, the scanned box with the origin); in the extended reading the box
    // of what is drawn, the header's only when nothing is drawable.
    Point3D get_max_extent() const { return max_extent_; }
    Point3D get_min_extent() const { return min_extent_; }
    double get_aspect_ratio() const { return aspect_ratio_; }
    // Read by the extended reading only; the classic one leaves them unset.
    const Drawing_units& drawing_units() const { return units_; }
    // The header's $EXTMIN/$EXTMAX as read, when it gave a usable box.
    std::optional<World_box> header_extents() const { return header_extents_; }
    // The header's $PDMODE and $PDSIZE (extended reading).
    std::int32_t point_mode() const { return point_mode_; }
    double point_size() const { return point_size_; }
    // Hands the layers over; the reader keeps none afterwards.
    Layer_sequence take_layers();
    const Layer_sequence& layers() const { return layers_; }
    // True when block references made more than the read's budget and the
    // rest of them was cut.
    bool expansion_cut() const { return expansion_cut_; }

    static constexpr int max_polyline_vertices = 1024;
    static constexpr int max_insert_attributes = 256;

private:
    // The classic order: HEADER, TABLES, BLOCKS, ENTITIES, each optional
    // section searched for from where the one before ended.
    void read_sections_in_fixed_order();
    // Shows the text in the progress box and waits a moment, or hands it to
    // the options' notice without waiting (extended reading).
    void show_for_a_moment(std::string_view message) const;
    // The layer a layer table entry names: one made earlier for entities of
    // that name (the extended reading of tables after entities), or a new one.
    int layer_for_table_entry(std::string_view name);
    // Why a value was passed over: the number it should have been.
    enum class Value_cause { integer, real };
    // Counts a value that is no number and passes its pair over.
    [[noreturn]] void pass_over_value(Value_cause cause) const;
    void report_passed_over_values();
    void report(std::string_view text);
    // A warning of the extended reading: reported, and told to the options'
    // warning listener.
    void warn(std::string_view text);
    // A message whose cause may repeat: listed once, with its count, when
    // the read ends (extended reading).
    void report_counted(std::string_view text) { counted_reports_.add(text); }
    void report_counted_messages();
    // False (and reported) for an entity whose numbers are not all finite:
    // it cannot be placed nor saved.
    bool placeable(const DXF_Entity& entity, std::string_view cause);
    int add_layer(std::string_view name);
    int layer_for_entity(const std::string& name);
    [[noreturn]] void raise(const std::string& message) const;
    // The line read, without the UTF-8 byte order mark when it is the first.
    std::string_view without_byte_order_mark() const;
    void warn_out_of_memory() const;
    bool read_entity_of_type(std::string_view type);
    bool read_block_boundary(std::string_view type);
    void keep_in_block(int layer_index, std::unique_ptr<DXF_Entity> entity);
    bool read_block_entity(std::string_view type);
    void expand_reference(const Block_reference& reference, int block_index, const Affine_transform& outer,
                          int landing_layer, Block_colour outer_colour, const Line_style* outer_line,
                          int depth);
    void copy_block(const Block_definition& block, const Affine_transform& placement, int landing_layer,
                    Block_colour block_colour, const Line_style& block_line, int depth);
    // Counts a grid cell or a copy about to be made, and one made with what
    // it holds; past the read's budget the expansion is cut.
    void count_expansion();
    void count_made_copy(const DXF_Entity& copy);
    [[noreturn]] void cut_expansion();
    void report_missing_block(const std::string& name);

    // What the extended reading makes of the groups every entity may have
    // (visibility.cpp): 60 invisible, 67 paper space, 420 true colour.
    void take_common_group(std::int32_t code);
    void start_entity();
    // True (and reported once) when the entity being read is not drawn.
    bool drop_entity_not_drawn();
    // A layer the table lacks, made as CAD programs make it; told once at the
    // end of the read, unless the file has no table at all, the layer is "0",
    // which always exists, or a layer table after the entities lists it.
    int add_missing_layer(const std::string& name, bool without_table);
    // An entity filed by layer on a layer made for entities, before any layer
    // table: a table read later gives it the layer's colour.
    void note_by_layer_on_made_layer(DXF_Entity& entity, int layer_index, std::int32_t true_colour);
    // At the end of the read: the entities of layers a later table listed
    // take the table's colour, and the layers no table listed are told.
    void settle_layers_made_for_entities();
    void apply_extended_colour(DXF_Entity& entity, bool by_layer, std::int32_t true_colour,
                               const DXF_Layer& layer) const;
    void finish_extents();

    // Line styles (extended/line_styles.cpp): the LTYPE table, the layers'
    // linetypes and lineweights, and each entity's where it is not its
    // layer's.
    bool read_ltype_table();
    void take_layer_line_group(DXF_Layer& layer, std::int32_t code);
    void resolve_layer_linetypes();
    // The style these groups give on that layer, inside a reference drawn in
    // block_line (null outside any).
    Line_style resolve_line_style(const Line_groups& groups, const DXF_Layer& layer,
                                  const Line_style* block_line) const;
    // Records the style of the entity just filed in the layer when it is not
    // the layer's.
    void keep_line_style(DXF_Layer& layer, const DXF_Entity& filed, const Line_groups& groups,
                         const Line_style* block_line);

    // The extended reading of later entity types (extended/later_*.cpp).
    void read_later_group(abstract_entity& staging, std::int32_t code);
    bool read_later_entity_of_type(std::string_view type);
    bool needs_later_placement(Simple_entity_kind kind, const abstract_entity& staged) const;
    std::unique_ptr<DXF_Entity> build_placed_entity(Simple_entity_kind kind,
                                                    const abstract_entity& staged) const;
    void place_polyline_vertices(const abstract_entity& staged, std::vector<Point3D>& vertices,
                                 std::vector<double>& bulges) const;
    // Reads the pairs up to the next 0 pair (put back), handing each code to
    // on_pair with the value in the line; false at the end of data.
    template <class On_pair> bool read_pairs_with(On_pair on_pair);
    bool read_lwpolyline();
    bool read_ellipse();
    bool read_spline();
    bool read_attribute_definition();
    bool read_mtext();
    bool read_solid();
    bool read_hatch(); // later_hatch.cpp
    bool read_xline(bool ray);
    // Annotations and shapes (later_annotations.cpp): LEADER, MLINE, MESH,
    // and the DIMSTYLE table that sizes leaders' arrowheads.
    bool read_dimstyle_table();
    bool read_leader();
    bool read_mline();
    bool read_mesh();
    // MULTILEADER (later_mleader.cpp), and the BLOCK_RECORD table whose
    // handles its block content names.
    bool read_mleader();
    void file_mleader_line(int index, const std::vector<Point3D>& line, const Mleader_leader& leader,
                           const Mleader_groups& groups, std::int32_t colour);
    void file_mleader_text(int index, const Mleader_groups& groups, std::int32_t colour);
    bool read_block_record_table();
    // The closed filled arrow from tip back towards from, that long.
    void file_arrowhead(int layer_index, const Point3D& tip, const Point3D& from, double length,
                        std::int32_t colour);
    // Wipeouts and images (later_pictures.cpp).
    bool read_wipeout_or_image(bool image);
    // The OBJECTS section: image files and the wipeout frame flag.
    bool read_objects();
    // The draw stage an entity is filed in: a new one for a wipeout or an
    // image (kept until resolve_pictures), the current one for the rest.
    std::uint32_t draw_stage_for(DXF_Entity& entity);
    // Gives the images read their files, and the wipeouts their frame flag.
    void resolve_pictures();
    // Where an image file the drawing names is found, or empty.
    std::string image_file_path(const std::string& stored) const;
    // A polyface mesh (70 bit 64) as its faces, a polygon mesh (bit 16) as
    // the lines of its grid (later_meshes.cpp); false for other polylines.
    bool file_mesh(int layer_index, const abstract_entity& header, const std::vector<Mesh_vertex>& vertices);
    // A polyline with widths (two per vertex) as a band; without any, or
    // when they do not fit, as file_polyline files it.
    void file_wide_polyline(int layer_index, const std::vector<Point3D>& vertices,
                            const std::vector<double>& bulges, std::vector<double> widths,
                            std::int32_t colour, bool closed);
    // A 3DFACE with its invisible edges (70 bits 1 to 8) left out.
    static std::unique_ptr<DXF_Entity> build_face_with_edges(const abstract_entity& staged);
    // Text styles (later_text_styles.cpp).
    bool read_style_table();
    const Text_style& text_style(std::string_view name) const;
    // The code page of the file's texts (see Text_placement::code_page).
    std::string text_code_page() const;
    // A name from the file (a block's, a style's) as messages show it: read
    // in the file's code page, as its texts are.
    std::string shown_name(std::string_view bytes) const;
    // The placement of a TEXT (or, with `attribute`, an ATTRIB) as staged.
    std::unique_ptr<const Text_placement> text_placement(const abstract_entity& staged, bool attribute) const;
    // Moves an attribute read in its plane into the world and places it.
    void place_attribute(Attrib_& attribute, const abstract_entity& staged) const;

    DXF_line_source source_;
    std::string file_name_;
    Read_options options_;
    std::int32_t group_code_ = 0;
    bool pair_pushed_back_ = false;
    bool create_missing_layers_ = false;
    Point3D min_extent_;
    Point3D max_extent_;
    Layer_sequence layers_;
    // First index of each layer name, so entity lookups stay fast with many
    // layers; kept beside layers_, which keeps the file order.
    Layer_name_index first_layer_index_;
    // The layer the last entity was filed in (the first of its name), or -1.
    int last_entity_layer_ = -1;
    double aspect_ratio_ = 1.0;
    Drawing_units units_;
    std::optional<World_box> header_extents_;
    std::int32_t point_mode_ = 0;
    double point_size_ = 0;
    // The entity being read: invisible or in paper space, its true colour.
    bool entity_invisible_ = false;
    bool entity_in_paper_space_ = false;
    std::int32_t entity_true_colour_ = -1;
    Line_groups entity_line_;
    // The header's $LTSCALE and $LWDEFAULT, and the LTYPE table's patterns
    // (in the drawing's units, before $LTSCALE) by upper-case name.
    double linetype_scale_ = 1;
    std::int32_t default_lineweight_ = 25;
    std::unordered_map<std::string, std::vector<double>> linetypes_;
    bool invisible_reported_ = false;
    bool paper_space_reported_ = false;
    // A POLYLINE's vertices; kept between polylines so its room is reused.
    std::vector<Point3D> polyline_vertices_;
    std::vector<double> polyline_bulges_;
    Message_list* message_list_ = nullptr;

    // Block definitions, kept from the BLOCKS section to the end of the read.
    Block_library blocks_;
    bool reading_blocks_ = false;
    // The definition being filled, or -1 (entities outside one are dropped).
    int current_block_ = -1;
    std::int64_t expanded_copies_ = 0;
    std::int64_t copies_made_ = 0;
    long long expanded_bytes_ = 0;
    bool expansion_cut_ = false;
    bool depth_reported_ = false;
    std::unordered_set<std::string> missing_blocks_reported_;
    bool dense_hatch_reported_ = false;
    // Block names by the handle of their BLOCK_RECORD entry.
    std::unordered_map<std::string, std::string> block_record_names_;
    // Sizes of dimension styles, for leaders.
    Annotation_styles annotation_styles_;
    // Wipeouts and images filed so far (each opened a draw stage) and what
    // the OBJECTS section tells about them. Not owned: the layers hold them.
    std::uint32_t draw_stage_ = 0;
    std::vector<Image_*> images_;
    std::vector<Wipeout_*> wipeouts_;
    std::unordered_map<std::string, std::string> image_files_;
    std::optional<bool> wipeout_frame_;
    bool wipeout_frame_from_object_ = false;
    Counted_reports counted_reports_;
    // $ACADVER and $DWGCODEPAGE of the extended reading, as given.
    std::string file_version_;
    std::string file_code_page_;
    // text_code_page for the version and code page it was last worked out
    // for: every text asks.
    struct Code_page_memo {
        std::string version;
        std::string code_page;
        std::string text_code_page;
        bool known = false;
    };
    mutable Code_page_memo code_page_memo_;
    // The STYLE table's entries by upper-case name.
    std::unordered_map<std::string, Text_style> text_styles_;

    // The extended reading: values that were no number, by cause (integer,
    // real): how many, and the line of the first.
    struct Passed_over_values {
        std::int64_t count = 0;
        std::int64_t first_line = 0;
    };
    mutable std::array<Passed_over_values, 2> passed_over_values_{};
    // Layers made for entities on a layer the tables (read so far) lack.
    std::unordered_set<int> layers_made_for_entities_;
    // Of those, the ones to tell if no table lists them, in order.
    std::vector<int> missing_layers_to_tell_;
    // Whether a layer table has been read; before one, entities by layer on
    // made layers are noted with their own true colour (or -1).
    bool layer_table_read_ = false;
    struct By_layer_entity {
        DXF_Entity* entity;
        int layer_index;
        std::int32_t true_colour;
    };
    std::vector<By_layer_entity> by_layer_on_made_layers_;
    // A binary file, and the text of its pairs that is read in its place.
    std::string binary_bytes_;
    std::string binary_text_;
    std::string binary_damage_;
    bool file_end_reported_ = false;
    // Where the entity being read started, for the message when the data
    // ends inside it.
    std::string entity_type_;
    std::int64_t entity_start_line_ = 0;
    // The entity last told unplaceable, by where it started.
    std::int64_t unplaceable_told_line_ = -1;
    bool eof_pair_met_ = false;
};
