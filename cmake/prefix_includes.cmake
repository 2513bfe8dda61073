# Copies header IN to OUT with the library's own includes moved under the orato/ prefix:
# #include "platform/text.h" becomes #include "orato/platform/text.h".
file(READ "${IN}" text)
string(REGEX REPLACE "#include \"(platform|console|textbuf|formatter)/" "#include \"orato/\\1/"
       text "${text}")
file(WRITE "${OUT}" "${text}")
