# tazu merge and --part auto, run as a user would: the parts of the 156 ways of filling the
# 6 x 6 rhombus with the twelve hexiamonds (a published count), written with their solutions,
# merged to what one run writes; sets of parts that do not make a whole refused, each naming
# what is wrong; the scheduler's variables giving the part that --part I/K names.
# Run with -DPROGRAM=tazu -DWORK_DIR=dir.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(puzzle --pieces hexiamonds --board parallelogram:6x6)

function(tazu result)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} INPUT_FILE /dev/null
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result}_status ${status} PARENT_SCOPE)
    set(${result}_out "${out}" PARENT_SCOPE)
    set(${result}_err "${err}" PARENT_SCOPE)
endfunction()

function(must_succeed)
    tazu(run ${ARGN})
    if(NOT run_status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: exit status ${run_status}\n${run_out}${run_err}")
    endif()
    set(out "${run_out}" PARENT_SCOPE)
endfunction()

# The parts, with their solutions (json) and with their counts only.
foreach(i RANGE 1 3)
    must_succeed(${PROGRAM} solve ${puzzle} --part ${i}/3 --format json -o part-${i}.json)
    must_succeed(${PROGRAM} solve ${puzzle} --part ${i}/3 --format json --count -o count-${i}.json)
endforeach()
must_succeed(${PROGRAM} solve ${puzzle} --format json -o whole.json)

# The total, as solve --count prints it.
foreach(files "part-1.json;part-2.json;part-3.json" "count-3.json;count-1.json;count-2.json")
    must_succeed(${PROGRAM} merge ${files})
    if(NOT out STREQUAL "156\n")
        message(FATAL_ERROR "merge ${files} printed '${out}', not 156")
    endif()
endforeach()

# The listing: the same solutions as one run's, in the parts' order; the same other members.
function(solutions_of path result)
    file(READ ${WORK_DIR}/${path} text)
    string(JSON count LENGTH "${text}" solutions)
    math(EXPR last "${count} - 1")
    set(list "")
    foreach(i RANGE ${last})
        string(JSON solution GET "${text}" solutions ${i})
        list(APPEND list "${solution}")
    endforeach()
    list(SORT list)
    set(${result} "${list}" PARENT_SCOPE)
    string(JSON members_count LENGTH "${text}")
    math(EXPR last "${members_count} - 1")
    set(members "")
    foreach(i RANGE ${last})
        string(JSON member MEMBER "${text}" ${i})
        list(APPEND members ${member})
        if(NOT member STREQUAL "solutions")
            string(JSON value GET "${text}" ${member})
            set(${result}_${member} "${value}" PARENT_SCOPE)
        endif()
    endforeach()
    set(${result}_members "${members}" PARENT_SCOPE)
endfunction()
must_succeed(${PROGRAM} merge part-2.json part-1.json part-3.json --format json -o merged.json)
solutions_of(whole.json whole)
solutions_of(merged.json merged)
list(LENGTH merged merged_count)
if(NOT merged_count EQUAL 156 OR NOT merged STREQUAL whole)
    message(FATAL_ERROR "merged: ${merged_count} solutions, not the 156 of one run")
endif()
if(NOT merged_members STREQUAL whole_members)
    message(FATAL_ERROR "merged members ${merged_members}, one run's ${whole_members}")
endif()
foreach(member grid pieces board count up_to_symmetry end)
    if(NOT merged_${member} STREQUAL whole_${member})
        message(FATAL_ERROR "merged ${member}: ${merged_${member}}, not ${whole_${member}}")
    endif()
endforeach()

# refused(<files|expected>...): each pair of the files merged (joined by '|') and the start of
# the one line of reason on standard error that refuses them: exit status 2, nothing written.
function(refused)
    list(LENGTH ARGN length)
    math(EXPR last "${length} - 1")
    foreach(i RANGE 0 ${last} 2)
        list(GET ARGN ${i} files)
        math(EXPR j "${i} + 1")
        list(GET ARGN ${j} expected)
        string(REPLACE "|" ";" files "${files}")
        tazu(run ${PROGRAM} merge ${files} -o total.txt)
        if(NOT run_status EQUAL 2 OR NOT run_out STREQUAL ""
           OR NOT run_err MATCHES "^tazu: ${expected}[^\n]*\n$" OR EXISTS ${WORK_DIR}/total.txt)
            message(FATAL_ERROR "merge ${files}: status ${run_status}, '${run_out}', '${run_err}'; "
                "expected status 2 and '${expected}', nothing written")
        endif()
    endforeach()
endfunction()

# Refusals: exit status 2, the reason on standard error, nothing written.
must_succeed(${PROGRAM} solve ${puzzle} --raw --part=1/3 --format json --count -o raw-1.json)
must_succeed(${PROGRAM} solve ${puzzle} --part=1/2 --format json --count -o half-1.json)
must_succeed(${PROGRAM} solve ${puzzle} --part=1/3 --format json --limit 1 -o limited-1.json)
file(WRITE ${WORK_DIR}/cut.json "{\"grid\":\"triangle\",\"pieces\":[")
set(cases
    "part-1.json|part-3.json" "missing part: 2 of 3"
    "part-1.json" "missing parts: 2-3 of 3"
    "part-1.json|part-2.json|part-3.json|part-2.json" "part #2 of 3 given twice: part-2.json and part-2.json"
    "part-2.json|raw-1.json|part-3.json" "raw-1.json: a part of another search than part-2.json"
    "part-2.json|half-1.json" "half-1.json: part #1 of 2, but part-2.json is of 3 parts"
    "limited-1.json|part-2.json|part-3.json" "limited-1.json: part #1 of 3 did not finish \\(limit\\)"
    "whole.json" "whole.json: not a part's result"
    "cut.json" "cut.json: not JSON"
    "absent.json" "absent.json: cannot read it")
refused(${cases})

# A part proves what it is: its numbers in range, its solutions placements of its pieces on its
# board that agree with its count, its bytes those that solve wrote (the digest it ends with).
# Each file below is a part with its bytes edited as an editor would, refused with its name and
# what is wrong; tiny.json, the four ways of tiling 2 x 4 with dominoes up to symmetry, is a part
# small enough to edit its placements.
must_succeed(${PROGRAM} solve --pieces 4*dominoes --board 2x4 --part=1/1 --format json -o tiny.json)
function(edit source target regex replacement)
    file(READ ${WORK_DIR}/${source} text)
    string(REGEX REPLACE "${regex}" "${replacement}" edited "${text}")
    if(edited STREQUAL text)
        message(FATAL_ERROR "${target}: '${regex}' is not in ${source}")
    endif()
    file(WRITE ${WORK_DIR}/${target} "${edited}")
endfunction()
file(READ ${WORK_DIR}/part-2.json text)
string(REGEX MATCH "\"count\":([0-9]+),\"up" found "${text}")
set(part_2_count ${CMAKE_MATCH_1})
math(EXPR one_more "${part_2_count} + 1")
file(READ ${WORK_DIR}/count-2.json text)
string(REGEX MATCH "\"count\":([0-9]+),\"up" found "${text}")
math(EXPR one_more_counted "${CMAKE_MATCH_1} + 1")
edit(part-2.json more.json "\"count\":[0-9]+,\"up" "\"count\":${one_more},\"up")
edit(count-2.json more-counted.json "\"count\":[0-9]+,\"up" "\"count\":${one_more_counted},\"up")
edit(count-2.json negative.json "\"count\":[0-9]+,\"up" "\"count\":-5,\"up")
edit(count-2.json huge.json "\"count\":[0-9]+,\"up" "\"count\":1180591620717411303424,\"up")
edit(count-2.json index-beyond.json "\"index\":2," "\"index\":4,")
edit(count-2.json parts-beyond.json "\"count\":3,\"version" "\"count\":4294967296,\"version")
edit(count-2.json negative-nodes.json "\"nodes\":[0-9]+" "\"nodes\":-1")
edit(count-2.json unversioned.json ",\"version\":2" "")
edit(count-2.json other-version.json "\"version\":2" "\"version\":3")
edit(count-2.json unchecked.json ",\"check\":\"[0-9a-f]+\"" "")
edit(count-2.json other-fingerprint.json "\"fingerprint\":\"[0-9a-f]" "\"fingerprint\":\"x")
file(READ ${WORK_DIR}/tiny.json text)
string(REGEX MATCH "\"copy\":0,\"cells\":([^}]*)}" found "${text}")
edit(tiny.json overlap.json "\"copy\":1,\"cells\":[^}]*}" "\"copy\":1,\"cells\":${CMAKE_MATCH_1}}")
edit(tiny.json off-board.json "\"copy\":0,\"cells\":[^}]*}" "\"copy\":0,\"cells\":[[5,5],[5,6]]}")
edit(tiny.json one-cell.json "\"copy\":0,\"cells\":[^}]*}" "\"copy\":0,\"cells\":[[0,0]]}")
edit(tiny.json plane-cell.json "\"copy\":0,\"cells\":\\[\\[0,0\\]" "\"copy\":0,\"cells\":[[0,0,0]")
edit(tiny.json other-piece.json "\"piece\":0,\"name\":\"I\",\"copy\":1" "\"piece\":1,\"name\":\"I\",\"copy\":1")
edit(tiny.json other-name.json "\"name\":\"I\",\"copy\":1" "\"name\":\"L\",\"copy\":1")
edit(tiny.json copy-twice.json "\"copy\":1," "\"copy\":0,")
edit(tiny.json copy-beyond.json "\"copy\":1," "\"copy\":4,")
# The first solution taken out: the count left, or made one less.
string(FIND "${text}" "\"solutions\":[" opening)
string(FIND "${text}" "]]}],[{" closing)
math(EXPR opening "${opening} + 13")
math(EXPR closing "${closing} + 5")
string(SUBSTRING "${text}" 0 ${opening} before)
string(SUBSTRING "${text}" ${closing} -1 after)
file(WRITE ${WORK_DIR}/removed.json "${before}${after}")
string(REGEX MATCH "\"count\":([0-9]+),\"up" found "${text}")
set(tiny_count ${CMAKE_MATCH_1})
math(EXPR one_less "${tiny_count} - 1")
edit(removed.json removed-counted.json "\"count\":[0-9]+,\"up" "\"count\":${one_less},\"up")
file(MAKE_DIRECTORY ${WORK_DIR}/parts)
set(cases
    "part-1.json|more.json|part-3.json" "more.json: lists ${part_2_count} solutions, but counts ${one_more}"
    "count-1.json|more-counted.json|count-3.json" "more-counted.json: changed since solve wrote it"
    "count-1.json|negative.json|count-3.json" "negative.json: \"count\" is not a whole number in range \\(-5\\)"
    "count-1.json|huge.json|count-3.json" "huge.json: \"count\" is not a whole number in range"
    "count-1.json|index-beyond.json|count-3.json" "index-beyond.json: part #4 of 3"
    "count-1.json|parts-beyond.json|count-3.json" "parts-beyond.json: \"count\" is not a whole number in range"
    "count-1.json|negative-nodes.json|count-3.json" "negative-nodes.json: \"nodes\" is not a whole number in range"
    "count-1.json|unversioned.json|count-3.json" "unversioned.json: a part.s result from an older tazu"
    "count-1.json|other-version.json|count-3.json" "other-version.json: a part.s result of another version of tazu \\(version 3"
    "count-1.json|unchecked.json|count-3.json" "unchecked.json: changed since solve wrote it"
    "other-fingerprint.json" "other-fingerprint.json: changed since solve wrote it"
    "overlap.json" "overlap.json: solution #1: placement #2: cell [^ ]* is covered by another placement too"
    "off-board.json" "off-board.json: solution #1: placement #1: cell \\[5,5\\] is not on the board"
    "one-cell.json" "one-cell.json: solution #1: placement #1: not the 2 cells of 'I'"
    "plane-cell.json" "plane-cell.json: solution #1: placement #1: a cell that is not 2 whole numbers"
    "other-piece.json" "other-piece.json: solution #1: placement #2: piece 1 of 1 pieces"
    "other-name.json" "other-name.json: solution #1: placement #2: \"name\" is not that of piece 0"
    "copy-twice.json" "copy-twice.json: solution #1: placement #2: copy 0 of 'I' placed twice"
    "copy-beyond.json" "copy-beyond.json: solution #1: placement #2: copy 4 of a piece of 4"
    "removed.json" "removed.json: lists ${one_less} solutions, but counts ${tiny_count}"
    "removed-counted.json" "removed-counted.json: changed since solve wrote it"
    "parts" "parts: a directory, not a part's result"
    "count-1.json|part-2.json|part-3.json|--format|json" "count-1.json holds only its count \\(solve --count\\), but part-3.json lists its solutions")
refused(${cases})
# Count-only parts and listing parts add up to the count; the untouched tiny part merges.
foreach(files "count-1.json;part-2.json;part-3.json|156" "tiny.json|${tiny_count}")
    string(REPLACE "|" ";" pair "${files}")
    list(GET pair -1 expected)
    list(REMOVE_AT pair -1)
    must_succeed(${PROGRAM} merge ${pair})
    if(NOT out STREQUAL "${expected}\n")
        message(FATAL_ERROR "merge ${pair} printed '${out}', not ${expected}")
    endif()
endforeach()

# --part auto: the part that --part I/K names, from a Slurm array task (ids 0-5 step 2: the third
# of three), a Kubernetes indexed job (index 2 of 3) or GNU parallel (sequence number 3).
# Variables are separated by commas in the tables.
must_succeed(${PROGRAM} solve ${puzzle} --part=3/3 --count)
set(third "${out}")
foreach(environment
        "SLURM_ARRAY_TASK_ID=4,SLURM_ARRAY_TASK_MIN=0,SLURM_ARRAY_TASK_MAX=4,SLURM_ARRAY_TASK_STEP=2|auto"
        "SLURM_ARRAY_TASK_ID=3,SLURM_ARRAY_TASK_MIN=1,SLURM_ARRAY_TASK_COUNT=3|auto/3"
        "JOB_COMPLETION_INDEX=2|auto/3" "PARALLEL_SEQ=3|auto/3")
    string(REPLACE "|" ";" pair "${environment}")
    list(GET pair 0 variables)
    list(GET pair 1 part)
    string(REPLACE "," ";" variables "${variables}")
    must_succeed(${CMAKE_COMMAND} -E env ${variables} ${PROGRAM} solve ${puzzle} --part ${part} --count)
    if(NOT out STREQUAL third)
        message(FATAL_ERROR "${variables} --part ${part}: ${out}, not ${third}")
    endif()
endforeach()
foreach(case "TAZU_NOTHING=1|auto|no scheduler.s task number"
        "PARALLEL_SEQ=3|auto|PARALLEL_SEQ numbers this task, but not the tasks"
        "PARALLEL_SEQ=4|auto/3|part #4 of 3"
        "SLURM_ARRAY_TASK_ID=2,SLURM_ARRAY_TASK_MIN=1,SLURM_ARRAY_TASK_MAX=8|auto/4|the Slurm array has 8 tasks, not 4")
    string(REPLACE "|" ";" triple "${case}")
    list(GET triple 0 variables)
    list(GET triple 1 part)
    list(GET triple 2 expected)
    string(REPLACE "," ";" variables "${variables}")
    tazu(run ${CMAKE_COMMAND} -E env --unset=SLURM_ARRAY_TASK_ID --unset=JOB_COMPLETION_INDEX
        --unset=PARALLEL_SEQ ${variables} ${PROGRAM} solve ${puzzle} --part ${part} --count)
    if(NOT run_status EQUAL 2 OR NOT run_err MATCHES "${expected}")
        message(FATAL_ERROR "${variables} --part ${part}: status ${run_status}, '${run_err}'")
    endif()
endforeach()
