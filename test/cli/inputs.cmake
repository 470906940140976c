# What the command reads and accepts. Included from CMakeLists.txt, which defines
# tazu_cli_test, tazu_cli_error, tazu_program, data and expected.

set(max_file_bytes 67108864) # 64 MiB, the most the command reads from a file

# (A regular expression here holds no ';', which CMake would take for a list separator.)
# Help: bare, the program prints its usage as --help does; the commands' help names the
# catalogue's sets, the file formats and the limits.
tazu_cli_test(bare ARGS STDOUT "^tazu: [^\n]*\nUsage:.*pieces.*solve.*draw.*Limits: boards of 1,000,000 cells"
    NOT_STDERR ".")
tazu_cli_test(draw_help ARGS draw --help
    STDOUT "dominoes, trominoes, tetrominoes, pentominoes, hexominoes, triamonds, tetriamonds, pentiamonds, hexiamonds, heptiamonds, trihexes, tetrahexes, pentahexes, tricubes, tetracubes, pentacubes, soma.*polyominoes:N, polyiamonds:N, polyhexes:N or polycubes:N.*Files: .*on the hex grid character 2x [+] y is hexagon.*on the cube grid the drawing holds layers.*a line starting with '.' is a comment.*Limits: .*64 MiB.*12 .fixed 11. on the hex grid"
    NOT_STDERR ".")

# Reading is bounded: an endless or binary input fails at its first byte, a directory says so,
# and a file larger than the limit fails without being read further.
#              name                     standard error          arguments
tazu_cli_error(board_file_zeros         "/dev/zero, line 1, column 1: control character 0x00" draw --board-file /dev/zero)
tazu_cli_error(pieces_file_zeros        "/dev/zero, line 1, column 1: control character 0x00" draw --pieces @/dev/zero)
tazu_cli_error(pieces_file_random       "/dev/urandom, line [0-9]+, column [0-9]+: "          solve --pieces @/dev/urandom --board 2x2)
tazu_cli_error(board_file_directory     "'${data}' is a directory, not a file"               draw --board-file ${data})
tazu_cli_error(pieces_file_directory    "'${data}' is a directory, not a file"               solve --pieces @${data} --board 2x2)

set(at_limit ${CMAKE_CURRENT_BINARY_DIR}/work/at-limit.txt)
set(beyond_limit ${CMAKE_CURRENT_BINARY_DIR}/work/beyond-limit.txt)
math(EXPR one_more "${max_file_bytes} + 1")
add_test(NAME cli.make_large_files COMMAND ${CMAKE_COMMAND} -E chdir . sh -c
    "${CMAKE_COMMAND} -DFILE=${at_limit} -DSIZE=${max_file_bytes} -P ${CMAKE_CURRENT_SOURCE_DIR}/oversized_file.cmake && ${CMAKE_COMMAND} -DFILE=${beyond_limit} -DSIZE=${one_more} -P ${CMAKE_CURRENT_SOURCE_DIR}/oversized_file.cmake")
set_tests_properties(cli.make_large_files PROPERTIES FIXTURES_SETUP tazu_large_files)
tazu_cli_test(file_at_limit ARGS draw --board-file ${at_limit} --format json -o board.json
    CHECK json board.json "/board#1")
tazu_cli_error(file_beyond_limit        "beyond-limit.txt' is larger than 64 MiB"            draw --board-file ${beyond_limit})
set_tests_properties(cli.file_at_limit cli.error.file_beyond_limit
    PROPERTIES FIXTURES_REQUIRED "tazu_large_files;tazu_installed")

# Files are UTF-8 text: the first byte that is not names its line and column (a column counts
# bytes), so that names reach SVG and JSON as they are.
tazu_cli_error(latin1_name              "latin1-name.txt, line 1, column 6: byte 0xE9 is not UTF-8" draw --pieces @${data}/latin1-name.txt)
tazu_cli_error(overlong_character       "overlong.txt, line 1, column 6: byte 0xC0 is not UTF-8"    draw --pieces @${data}/overlong.txt)
tazu_cli_error(surrogate_character      "surrogate.txt, line 1, column 6: byte 0xED is not UTF-8"   draw --pieces @${data}/surrogate.txt)
tazu_cli_error(cut_character            "cut-character.txt, line 2, column 6: byte 0xC3 is not UTF-8" draw --pieces @${data}/cut-character.txt)
tazu_cli_error(tab                      "tab.txt, line 1, column 2: a tab. use spaces"       draw --board-file ${data}/tab.txt)
tazu_cli_error(lone_carriage_return     "lone-cr.txt, line 1, column 2: a carriage return"   draw --board-file ${data}/lone-cr.txt)
tazu_cli_test(utf8_name_json ARGS draw --pieces @${data}/utf8-name.txt --format json -o name.json
    CHECK json name.json "/pieces/0/name=\"\\u00e9t\\u00e9\"")
tazu_cli_test(utf8_name_svg ARGS draw --pieces @${data}/utf8-name.txt --format svg -o name.svg
    CHECK svg name.svg 1 RSVG name.svg RSVG_COLOURS 2)
# A byte-order mark is skipped.
tazu_cli_test(byte_order_mark ARGS draw --board-file ${data}/bom-board.txt
    STDOUT_FILE ${expected}/board-3x2.txt NOT_STDERR ".")

# Comments, and name lines where a drawing would read them as cells.
tazu_cli_test(comments ARGS solve --pieces @${data}/commented-pieces.txt
    --board-file ${data}/commented-board.txt --count --raw STDOUT "^2\n$" NOT_STDERR ".")
tazu_cli_error(second_name              "two-names.txt, line 2: a second 'name' line for piece 'a'"   draw --pieces @${data}/two-names.txt)
tazu_cli_error(indented_name            "indented-name.txt, line 1: 'name' must start its line"       draw --pieces @${data}/indented-name.txt)
tazu_cli_error(name_in_drawing          "name-in-drawing.txt, line 3: a 'name' line in the drawing of piece 'a'" draw --pieces @${data}/name-in-drawing.txt)
tazu_cli_error(name_in_board            "named-board.txt, line 1: a board file has no 'name' line"    draw --board-file ${data}/named-board.txt)
tazu_cli_error(later_piece_character    "later-piece-character.txt, line 5, column 2: unexpected '%'" draw --pieces @${data}/later-piece-character.txt)

# Numbers: one message form; negatives, zero and values out of range refused.
set(whole "expected (a copy count before '\\*', |a side, |K, |I, |the size of [a-z-]+ [a-z]+-grid pieces, )?a whole number from")
#              name                     standard error                              arguments
tazu_cli_error(limit_negative           "--limit -1: ${whole} 1 to 18446744073709551615\n"   solve --pieces dominoes --board 2x2 --limit -1)
tazu_cli_error(limit_beyond_64_bits     "--limit 99999999999999999999: ${whole} 1 to"       solve --pieces dominoes --board 2x2 --limit 99999999999999999999)
tazu_cli_error(limit_sign               "--limit \\+5: ${whole} 1 to"                      solve --pieces dominoes --board 2x2 --limit +5)
tazu_cli_error(threads_negative         "--threads -1: ${whole} 1 to 1024\n"                solve --pieces dominoes --board 2x2 --threads -1)
tazu_cli_error(threads_zero             "--threads 0: ${whole} 1 to 1024\n"                 solve --pieces dominoes --board 2x2 --threads 0)
tazu_cli_error(threads_too_many         "--threads 1025: ${whole} 1 to 1024\n"              solve --pieces dominoes --board 2x2 --threads 1025)
tazu_cli_error(part_count_huge          "--part=1/2147483647: ${whole} 1 to 100000\n"       solve --pieces dominoes --board 2x2 --part=1/2147483647)
tazu_cli_error(part_index_beyond        "--part=5/4: ${whole} 1 to 4\n"                     solve --pieces dominoes --board 2x2 --part=5/4)
tazu_cli_error(part_negative            "--part=-1/4: ${whole} 1 to 4\n"                    solve --pieces dominoes --board 2x2 --part=-1/4)
tazu_cli_error(size_negative            "SIZE -1: ${whole} 1 to 14\n"                       pieces -1)
tazu_cli_error(size_huge                "SIZE 99999999999: ${whole} 1 to 14\n"              pieces 99999999999)
tazu_cli_error(size_huge_hex            "SIZE 99999999999: ${whole} 1 to 11\n"              pieces 99999999999 --grid hex --kind fixed)
tazu_cli_error(size_square              "SIZE 15: ${whole} 1 to 14\n"                       pieces 15)
tazu_cli_error(size_fixed_triangle      "SIZE 16: ${whole} 1 to 15\n"                       pieces 16 --grid triangle --kind fixed)
tazu_cli_error(polyomino_size_large     "'polyominoes:15': ${whole} 1 to 14\n"              draw --pieces polyominoes:15)
tazu_cli_error(copies_too_many          "'100001\\*dominoes': ${whole} 1 to 100000\n"       draw --pieces 100001*dominoes)
tazu_cli_error(copies_added_up          "piece 'I': 100001 copies in all. the command takes at most 100000" draw --pieces 100000*dominoes --pieces dominoes)
tazu_cli_error(board_side_large         "board '100001x1': ${whole} 1 to 100000\n"          solve --pieces dominoes --board 100001x1)
# The largest limit is a limit, not a mistake.
tazu_cli_test(limit_largest ARGS solve --pieces 2*dominoes --board 2x2 --raw --count
    --limit 18446744073709551615 STDOUT "^2\n$")

# Fixed pieces: each orientation a name of its own, the angle by which it turns clockwise.
tazu_cli_test(fixed_names ARGS pieces 4 --kind fixed --format json -o fixed.json
    CHECK json fixed.json "/pieces#19" "/pieces@name")
tazu_cli_test(fixed_names_triangle ARGS pieces 6 --grid triangle --kind fixed --format json
    -o fixed.json CHECK json fixed.json "/pieces#94" "/pieces@name")
tazu_cli_test(fixed_name_angle ARGS pieces 4 --kind fixed
    STDOUT "\nname L90\n[^ \n][^ \n][^ \n]\n[^ \n]\n.*\nname L\n[^ \n]\n[^ \n]\n[^ \n][^ \n]\n\nname L'\n [^ \n]\n [^ \n]\n[^ \n][^ \n]\n")

# Round trips: what --format file writes reads back as a board or pieces file, on both grids,
# and draws as the original did.
function(tazu_round_trip name)
    cmake_parse_arguments(PARSE_ARGV 1 T "" "" "WRITE;READ;FORMATS")
    string(REPLACE ";" "|" write "${T_WRITE}")
    string(REPLACE ";" "|" read "${T_READ}")
    string(REPLACE ";" "|" formats "${T_FORMATS}")
    add_test(NAME cli.round_trip.${name}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=${tazu_program} "-DWRITE=${write}" "-DREAD=${read}"
            "-DFORMATS=${formats}" -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/work/round_trip.${name}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/round_trip.cmake)
    if(TAZU_INSTALL)
        set_tests_properties(cli.round_trip.${name} PROPERTIES FIXTURES_REQUIRED tazu_installed)
    endif()
endfunction()
tazu_round_trip(board_file WRITE draw --board-file ${data}/ring.txt
    READ draw --board-file FILE FORMATS text json)
tazu_round_trip(board_square WRITE draw --board 7x3 READ draw --board-file FILE FORMATS text json)
tazu_round_trip(board_hexagon WRITE draw --board hexagon:2
    READ draw --board-file FILE --grid triangle FORMATS text json)
tazu_round_trip(board_triangle WRITE draw --board triangle:3
    READ draw --board-file FILE --grid triangle FORMATS text json)
tazu_round_trip(pieces_fixed WRITE pieces 5 --kind fixed READ draw --pieces @FILE FORMATS json)
tazu_round_trip(pieces_fixed_triangle WRITE pieces 5 --grid triangle --kind fixed
    READ draw --pieces @FILE --grid triangle FORMATS json)
# (A pieces file holds names, not the hexiamonds' letters, so their text drawings differ.)
tazu_round_trip(pieces_copies WRITE draw --pieces 3*hexiamonds --pieces triamonds
    READ draw --pieces @FILE --grid triangle FORMATS json)
tazu_round_trip(pieces_copies_square WRITE draw --pieces 2*tetrominoes --pieces 2*@${data}/bent.txt
    READ draw --pieces @FILE FORMATS text json)
tazu_round_trip(board_hex WRITE draw --board hexagon:3 --grid hex
    READ draw --board-file FILE --grid hex FORMATS text json)
tazu_round_trip(board_hex_file WRITE draw --board-file ${data}/hex-ring.txt --grid hex
    READ draw --board-file FILE --grid hex FORMATS text json)
tazu_round_trip(pieces_fixed_hex WRITE pieces 4 --grid hex --kind fixed
    READ draw --pieces @FILE --grid hex FORMATS json)
tazu_round_trip(pieces_copies_hex WRITE draw --pieces 2*pentahexes --pieces trihexes:bend
    READ draw --pieces @FILE --grid hex FORMATS text json)

# A square-grid board is bounded by the rectangle it spans (its holes are kept), not only by its
# cells: two cells 1,000 rows and columns apart would span 1,002,001 squares.
tazu_cli_error(board_file_spread        "spread-board.txt: the board spans 1001 x 1001 squares. the command takes at most 1000000" draw --board-file ${data}/spread-board.txt)

# Reading a pieces file takes time in proportion to it: a million pieces within minutes in a
# Debug build (a reader that reread the file before each piece would take hours). Label slow.
set(million_pieces ${CMAKE_CURRENT_BINARY_DIR}/work/million-pieces.txt)
add_test(NAME cli.make_million_pieces COMMAND ${CMAKE_COMMAND} -DFILE=${million_pieces}
    -DCOUNT=1000000 -P ${CMAKE_CURRENT_SOURCE_DIR}/many_pieces.cmake)
set_tests_properties(cli.make_million_pieces
    PROPERTIES FIXTURES_SETUP tazu_million_pieces LABELS slow)
tazu_cli_test(million_pieces ARGS draw --pieces @${million_pieces} --format json -o pieces.json
    CHECK json pieces.json "/pieces#1000000" "/pieces/999999/name=\"1000000\"")
set_tests_properties(cli.million_pieces PROPERTIES LABELS slow TIMEOUT 600
    FIXTURES_REQUIRED "tazu_million_pieces;tazu_installed")

# Files say their grid: --format file writes a line "grid NAME" at the head, and every reader
# takes the grid from it, so that a file reads back on its grid without --grid. Published counts
# from files alone: the Soma cube (240) and the hexiamonds in the 6 x 6 rhombus (156).
tazu_cli_test(grid_line_soma ARGS solve --pieces @${data}/soma-grid.txt
    --board-file ${data}/box-3x3x3-grid.txt --count STDOUT "^240\n$" NOT_STDERR ".")
tazu_cli_test(grid_line_hexiamonds ARGS solve --pieces @${data}/hexiamonds-grid.txt
    --board-file ${data}/rhombus-6x6-grid.txt --count STDOUT "^156\n$" NOT_STDERR ".")
tazu_round_trip(grid_line_board_triangle WRITE draw --board triangle:3
    READ draw --board-file FILE FORMATS text json)
tazu_round_trip(grid_line_board_hex WRITE draw --board hexagon:2 --grid hex
    READ draw --board-file FILE FORMATS text json)
tazu_round_trip(grid_line_board_cube WRITE draw --board 2x3x2
    READ draw --board-file FILE FORMATS text json)
tazu_round_trip(grid_line_pieces_triangle WRITE pieces 5 --grid triangle --kind fixed
    READ draw --pieces @FILE FORMATS json)
tazu_round_trip(grid_line_pieces_hex WRITE draw --pieces pentahexes READ draw --pieces @FILE
    FORMATS json)
tazu_round_trip(grid_line_pieces_cube WRITE pieces 4 --grid cube READ draw --pieces @FILE
    FORMATS json)
# A file's grid that contradicts --grid, a set, a board or another file is refused, naming both.
#              name                     standard error                              arguments
tazu_cli_error(grid_line_against_grid   "--pieces @[^ ]*hex-bar.txt lies on the hex grid, but --grid triangle is on the triangle grid\n" draw --pieces @${data}/hex-bar.txt --grid triangle)
tazu_cli_error(grid_line_against_set    "--pieces @[^ ]*hex-bar.txt lies on the hex grid, but --pieces triamonds is on the triangle grid\n" draw --pieces triamonds --pieces @${data}/hex-bar.txt)
tazu_cli_error(grid_line_against_board  "--board 6x10 lies on the square grid, but --pieces @[^ ]*hex-bar.txt is on the hex grid\n" solve --pieces @${data}/hex-bar.txt --board 6x10)
tazu_cli_error(grid_line_against_file   "--board-file [^ ]*rhombus-6x6-grid.txt lies on the triangle grid, but --pieces @[^ ]*hex-bar.txt is on the hex grid\n" solve --pieces @${data}/hex-bar.txt --board-file ${data}/rhombus-6x6-grid.txt)
# The grid line itself: a grid's name, at the start of its line, once, before the drawings.
tazu_cli_error(grid_line_unknown        "grid-unknown.txt, line 2: 'grid octagon': expected grid square, triangle, hex or cube\n" draw --pieces @${data}/grid-unknown.txt)
tazu_cli_error(grid_line_indented       "grid-indented.txt, line 1: 'grid' must start its line\n"      draw --board-file ${data}/grid-indented.txt)
tazu_cli_error(grid_line_late           "grid-late.txt, line 4: the 'grid' line must come before the drawings\n" draw --pieces @${data}/grid-late.txt)
tazu_cli_error(grid_line_twice          "grid-twice.txt, line 2: a second 'grid' line\n"               draw --board-file ${data}/grid-twice.txt)
# Where nothing fixes the grid, a file that does not read on the grid taken but reads on another
# says which: hex pieces with a board that the triangle and hex grids share.
tazu_cli_error(grid_guessed_hex         "hex-pair.txt, line 2: piece 'pair' is not a triangle-grid piece: .* .read on the triangle grid, as nothing fixed the grid. it reads on the hex grid: use --grid hex, or a line 'grid hex' at the head of the file.\n" solve --pieces @${data}/hex-pair.txt --board triangle:3)

# Where a drawing lies in a file changes nothing: blank rows before it and spaces that begin
# every row are not part of it, so that an indented triangle keeps its triangles' directions
# (triangle (x, y) points up when x + y is even: the triangle of side 3 pointing up).
tazu_cli_test(triangle_indented ARGS draw --board-file ${data}/triangle-indented.txt
    --grid triangle --format json -o board.json
    CHECK json board.json "/board=[[0,2],[1,1],[1,2],[2,0],[2,1],[2,2],[3,1],[3,2],[4,2]]")

# Standard input: '-' as the board file, @- as a pieces file (once in all), and @FILE:NAME for
# one piece of a file, as SET:NAME takes one of a set.
tazu_cli_test(stdin_board ARGS draw --board-file - --format json -o board.json
    INPUT ${data}/rhombus-6x6-grid.txt CHECK json board.json "/grid=\"triangle\"" "/board#72")
tazu_cli_test(stdin_pieces ARGS solve --pieces @- --board 3x3x3 --count
    INPUT ${data}/soma-grid.txt STDOUT "^240\n$")
tazu_cli_test(stdin_piece ARGS draw --pieces @-:P --format json -o pieces.json
    INPUT ${data}/soma-grid.txt
    CHECK json pieces.json "/grid=\"cube\"" "/pieces#1" "/pieces/0/name=\"P\"" "/pieces/0/cells#4")
tazu_cli_test(error.stdin_named STATUS 2 STDOUT "^$" STDERR_LINES 1
    STDERR "^tazu: standard input, line 1, column 2: a tab" ARGS draw --board-file -
    INPUT ${data}/tab.txt)
tazu_cli_error(stdin_twice              "standard input .'-'. is read once"         solve --pieces @- --board-file -)
# Two L trominoes fill the 2 x 3 rectangle in two ways.
tazu_cli_test(pieces_file_piece ARGS solve --pieces 2*@${data}/trominoes.txt:bent --board 3x2
    --count --raw STDOUT "^2\n$")
# A file whose name holds ':' is that file, not FILE:NAME.
set(colon_file ${CMAKE_CURRENT_BINARY_DIR}/work/colon:bent.txt)
add_test(NAME cli.make_colon_file
    COMMAND sh -c "mkdir -p '${CMAKE_CURRENT_BINARY_DIR}/work' && cp '${data}/bent.txt' '${colon_file}'")
set_tests_properties(cli.make_colon_file PROPERTIES FIXTURES_SETUP tazu_colon_file)
tazu_cli_test(pieces_file_colon ARGS draw --pieces @${colon_file} --format json -o pieces.json
    CHECK json pieces.json "/pieces#1" "/pieces/0/name=\"bent\"")
set_tests_properties(cli.pieces_file_colon
    PROPERTIES FIXTURES_REQUIRED "tazu_colon_file;tazu_installed")
tazu_cli_error(pieces_file_no_piece     "no piece 'X' in [^ ]*soma-grid.txt .its pieces: V L T Z A B P.\n" draw --pieces @${data}/soma-grid.txt:X)

# An option given twice is refused in the command's words.
tazu_cli_error(repeated_threads         "--threads is given twice .'1' and '2'.: give it once\n" solve --pieces dominoes --board 2x2 --threads 1 --threads=2)
tazu_cli_error(repeated_board           "--board is given twice .'2x2' and '3x3'.: give it once\n" draw --board 2x2 --board 3x3)
tazu_cli_error(repeated_after_files     "--format is given twice .'json' and 'text'.: give it once\n" merge a.json b.json --format json --format=text)

# A board file's sides are bounded as --board's are: 100,000 squares wide, 100,000 layers.
foreach(axis x z)
    foreach(count 100000 100001)
        add_test(NAME cli.make_long_board_${axis}_${count} COMMAND ${CMAKE_COMMAND}
            -DFILE=${CMAKE_CURRENT_BINARY_DIR}/work/long-${axis}-${count}.txt -DAXIS=${axis}
            -DCOUNT=${count} -P ${CMAKE_CURRENT_SOURCE_DIR}/long_board.cmake)
        set_tests_properties(cli.make_long_board_${axis}_${count}
            PROPERTIES FIXTURES_SETUP tazu_long_boards)
    endforeach()
endforeach()
set(long ${CMAKE_CURRENT_BINARY_DIR}/work/long)
tazu_cli_test(board_file_widest ARGS draw --board-file ${long}-x-100000.txt --format json
    -o board.json CHECK json board.json "/board#100000")
tazu_cli_test(board_file_deepest ARGS draw --board-file ${long}-z-100000.txt --format json
    -o board.json CHECK json board.json "/grid=\"cube\"" "/board#100000")
tazu_cli_error(board_file_wide          "long-x-100001.txt: the board is 100001 squares wide. a board's side is at most 100000\n" draw --board-file ${long}-x-100001.txt)
tazu_cli_error(board_file_deep          "long-z-100001.txt: the board is 100001 layers deep. a board's side is at most 100000\n" draw --board-file ${long}-z-100001.txt)
set_tests_properties(cli.board_file_widest cli.board_file_deepest cli.error.board_file_wide
    cli.error.board_file_deep PROPERTIES FIXTURES_REQUIRED "tazu_long_boards;tazu_installed")
