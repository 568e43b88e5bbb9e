# Builds the user guide's HTML pages (cmake -P; called by GxGuide.cmake):
#   SOURCE  docs/guide (its *.md pages, guide.css and screenshots/)
#   FIELDS  the window field references written by gx114-guide-fields (WINDOW.md)
#   OUT     the folder the pages go to
#   CMARK   the cmark-gfm program
# Links between pages name the Markdown file ("TFKNXAccess.md"), so that they also work where
# the sources are read; in the HTML they name the HTML file. A translated page "NAME.it.md"
# becomes "NAME.it.html" and is marked with its language.
file(MAKE_DIRECTORY ${OUT})
file(COPY ${SOURCE}/guide.css DESTINATION ${OUT})
if(IS_DIRECTORY ${SOURCE}/screenshots)
  file(COPY ${SOURCE}/screenshots DESTINATION ${OUT})
endif()
file(GLOB pages ${SOURCE}/*.md)
foreach(page ${pages})
  get_filename_component(name ${page} NAME_WLE)
  file(READ ${page} text)
  set(fields_file ${FIELDS}/${name}.md)
  if(EXISTS ${fields_file})
    file(READ ${fields_file} fields)
    string(REPLACE "<!-- fields -->" "${fields}" text "${text}")
  endif()
  string(REGEX REPLACE "\\(([A-Za-z0-9_.-]+)\\.md([)#])" "(\\1.html\\2" text "${text}")
  set(language en)
  if(name MATCHES "\\.([a-z][a-z])$")
    set(language ${CMAKE_MATCH_1})
  endif()
  string(REGEX MATCH "^# ([^\n]*)" title "${text}")
  set(title "${CMAKE_MATCH_1}")
  string(REPLACE "`" "" title "${title}")
  set(markdown ${OUT}/${name}.md.tmp)
  file(WRITE ${markdown} "${text}")
  execute_process(COMMAND ${CMARK} --to html -e table -e autolink ${markdown}
                  OUTPUT_VARIABLE body RESULT_VARIABLE failed)
  file(REMOVE ${markdown})
  if(failed)
    message(FATAL_ERROR "cmark-gfm failed on ${page}")
  endif()
  # Every heading gets an id from its text (lower case, letters, digits and hyphens), so that
  # links to a section ("troubleshooting.md#firmware-missing") land on it.
  string(REGEX MATCHALL "<h[1-6]>[^<]*</h[1-6]>" headings "${body}")
  foreach(heading IN LISTS headings)
    string(REGEX REPLACE "<h([1-6])>([^<]*)</h[1-6]>" "\\1" level "${heading}")
    string(REGEX REPLACE "<h[1-6]>([^<]*)</h[1-6]>" "\\1" caption "${heading}")
    string(TOLOWER "${caption}" slug)
    string(REGEX REPLACE "[^a-z0-9 -]" "" slug "${slug}")
    string(STRIP "${slug}" slug)
    string(REPLACE " " "-" slug "${slug}")
    string(REPLACE "${heading}" "<h${level} id=\"${slug}\">${caption}</h${level}>" body
           "${body}")
  endforeach()
  file(WRITE ${OUT}/${name}.html
       "<!DOCTYPE html>\n<html lang=\"${language}\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta name=\"viewport\" content=\"width=device-width\">\n"
       "<title>${title} — GX114 Configurator</title>\n"
       "<link rel=\"stylesheet\" href=\"guide.css\">\n</head>\n<body>\n"
       "<nav><a href=\"index.html\">User guide</a></nav>\n<main>\n${body}</main>\n</body>\n</html>\n")
endforeach()
