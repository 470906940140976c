# Writes FILE: a pieces file of COUNT one-cell pieces without names.
string(REPEAT "#\n\n" ${COUNT} pieces)
file(WRITE "${FILE}" "${pieces}")
